#include "Corvale.h"
#include "MeshviewInput.h"
#include "ModelViewer.h"
#include "Scene.h"
#include "Shell.h"

#include <iostream>
#include <string>

namespace {

// With a model to show (or any argument), meshview is a model viewer;
// without, the cube demo.
bool viewsModels(int argc) { return argc > 1; }

// The cube demo's scene names its shaders while static initialisation
// constructs it, before SDL_main learns the arguments. glibc calls every
// function in .init_array with the program's arguments, and those of
// priority 101 before the default-priority constructors of this file, so
// this one tells the scene in time whether those lines belong to this run.
void noteMode(int argc, char** /*argv*/, char** /*envp*/) { Scene::NameShadersOnConstruction(!viewsModels(argc)); }
__attribute__((section(".init_array.00101"), used)) void (*const kNoteMode)(int, char**, char**) = &noteMode;

}  // namespace

Scene scene;

// Writes a fatal message to standard error.
void error(const std::string& s) { std::cerr << s << std::endl; }

int SDL_main(int argc, char* argv[])
{
    if (viewsModels(argc))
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
