#include <GL/glew.h>

#include "Clock.h"
#include "Corvale.h"
#include "DofControls.h"
#include "FramePacer.h"
#include "FrameTimer.h"
#include "GlobalMatrices.h"
#include "MessageBox.h"
#include "ResourceFolder.h"
#include "Scene.h"
#include "Shell.h"

#include <SDL.h>

#include <iostream>
#include <string>

// Constructed in this order before SDL_main runs; none touches GL.
ViewMatrix viewm(4);
ProjMatrix projm(2);
Matrix norm(5);
Scene scene;
FrameTimer timer(5);

namespace {

const WindowSpec kWindow = {1280, 800, true, 4};

// Sleeps after short frames and hands the scene its new demo speed.
void pace(FramePacer& pacer, float newDemoSpeed)
{
    const FramePacer::Decision decision = pacer.Step(Clock::Ticks(), newDemoSpeed);
    if (decision.sleepMs > 0)
        SDL_Delay(decision.sleepMs);
    scene.setDemoSpeed(decision.demoSpeed);
}

void runLoop(Corvale& myApp, SDL_Joystick* joy0)
{
    DofControls controls([&myApp](int w, int h) { myApp.resize(w, h); });
    FramePacer pacer;
    bool done = false;
    while (true) {
        Shell::DrainEvents(controls, joy0, done);
        myApp.render();
        timer.AddFrame();
        controls.updateFrame(scene);
        SDL_GL_SwapBuffers();
        pace(pacer, controls.newDemoSpeed);
        if (done)
            break;
    }
}

}  // namespace

// Fatal messages; shown in a modal dialog.
void error(const std::string& s) { MessageBox::Show("An error occurred", s); }

int SDL_main(int, char**)
{
    SDL_Joystick* joy0 = nullptr;
    // Without them start-up goes on and fails below, as it does for any
    // missing shader.
    ResourceFolder::Enter("shader", std::cout, std::cerr);
    if (!Shell::InitVideo())
        return 1;
    SDL_Surface* screen = Shell::OpenWindow(kWindow);
    if (!screen)
        return 1;
    std::cout << "Main: Video created: " << int(screen->format->BitsPerPixel) << " bits" << std::endl;

    Corvale myApp;
    if (!myApp.initialize()) {
        SDL_Quit();
        return 1;
    }
    std::cout << "____ Main: Init OK!" << std::endl;
    initJoystick(joy0);
    timer.Reset();
    runLoop(myApp, joy0);
    Shell::Shutdown(joy0);
    return 0;
}

// SDL 1.2 on Linux does not rename main.
int main(int argc, char** argv) { return SDL_main(argc, argv); }
