#include "Corvale.h"
#include "MeshviewInput.h"
#include "ModelViewer.h"
#include "Scene.h"
#include "Shell.h"

#include <iostream>
#include <string>

Scene scene;

// Writes a fatal message to standard error.
void error(const std::string& s) { std::cerr << s << std::endl; }

int SDL_main(int argc, char* argv[])
{
    // With a model to show, meshview is a model viewer; without, the demo.
    if (argc > 1)
        return ModelViewer::Run(argc, argv);
    if (!Shell::InitVideo())
        return 1;
    if (!Shell::OpenWindow(WindowSpec{800, 600, false, 0}))
        return 1;

    Corvale myApp;
    if (!myApp.initialize()) {
        SDL_Quit();
        return 1;
    }
    std::cout << "____ Main: Init OK!" << std::endl;

    SDL_Joystick* joy0 = nullptr;
    initJoystick(joy0);
    MeshviewInput input(myApp);
    bool done = false;
    while (!done) {
        Shell::DrainEvents(input, joy0, done);
        myApp.render();
        SDL_GL_SwapBuffers();
    }
    Shell::Shutdown(joy0);
    return 0;
}

// SDL 1.2 does not wrap main on this platform.
int main(int argc, char* argv[]) { return SDL_main(argc, argv); }
