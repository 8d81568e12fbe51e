/*
 * Runs the SDL side of a program: starts video, opens an OpenGL window and turns queued events
 * into InputHandler calls, the movement globals and a done flag. InitVideo has to come before
 * OpenWindow, and Shutdown comes last. WaitEvents sleeps for one event and then uses DrainEvents
 * for the rest; both go through HandleEvent. That code sets done but does not clear it, so the
 * caller must start it at false. Failures in video start-up and window calls come back as false or
 * null after a log line, leaving the caller to decide what follows.
 */
#include "Shell.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

// Raw readings of axes 0 and 1, in SDL's range of -32768 to 32767.
Sint16 x_move = 0;
Sint16 y_move = 0;
float fx_move = 0;
float fy_move = 0;
float z_move = 6.0f;

namespace {

const char* const kTitle = "Corvale v0.2";
const char* const kVideoDriver = "x11";
const Uint32 kWindowFlags = SDL_OPENGL | SDL_RESIZABLE;
// SDL uses these attributes when SDL_SetVideoMode creates the context, so this has to run before
// that call. The sizes are minimums in bits.
void requestBuffers(const WindowSpec& spec, int samples)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (spec.requestAcceleratedVisual)
        SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, 1);
    // The test is on the spec, not on samples, so that OpenWindow's retry also gets in here. A
    // spec of 4 first sets 1 and 4, and the retry with samples 0 sets 0 and 0; otherwise the old
    // request would stay in force and fail again.
    if (spec.multisamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    }
}

}  // namespace

// With no device present joy keeps the value it came with, so the caller should start it at null.
// A failed open stores null.
void initJoystick(SDL_Joystick*& joy)
{
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_NumJoysticks() <= 0)
        return;
    joy = SDL_JoystickOpen(0);
    if (!joy) {
        std::cout << "Main: Couldn't open Joystick 0" << std::endl;
        return;
    }
    std::printf("Main: Opened Joystick 0\n");
    // SDL has no name for some devices and then gives a null pointer.
    const char* name = SDL_JoystickName(0);
    std::printf("Main: Name: %s\n", name ? name : "(unknown)");
    std::printf("Main: Number of Axes: %d\n", SDL_JoystickNumAxes(joy));
    std::printf("Main: Number of Buttons: %d\n", SDL_JoystickNumButtons(joy));
    std::printf("Main: Number of Balls: %d\n", SDL_JoystickNumBalls(joy));
    std::fflush(stdout);
}

void Shell::ChooseVideoDriver()
{
    // Without a display SDL 1.2 would go on to its text-mode drivers (aalib,
    // libcaca, the frame buffer console), which take the terminal over and
    // cannot give an OpenGL window anyway. A driver the user chose stays.
    setenv("SDL_VIDEODRIVER", kVideoDriver, 0);
}

bool Shell::InitVideo()
{
    // SDL_Init reads SDL_VIDEODRIVER while it picks a driver, so the variable must be set first.
    ChooseVideoDriver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "Main: Could not initialize SDL: " << SDL_GetError() << std::endl;
        return false;
    }
    return true;
}

SDL_Surface* Shell::OpenWindow(const WindowSpec& spec)
{
    requestBuffers(spec, spec.multisamples);
    const char* title = spec.title ? spec.title : kTitle;
    SDL_WM_SetCaption(title, title);
    // A depth of 0 takes the display's current pixel depth.
    SDL_Surface* screen = SDL_SetVideoMode(spec.width, spec.height, 0, kWindowFlags);
    if (!screen && spec.multisamples > 0) {
        // SDL does not fall back by itself when the display has no visual
        // with that many samples; a window without multisampling still works.
        std::cout << "Main: No window with " << spec.multisamples
                  << " samples per pixel, trying again without multisampling" << std::endl;
        requestBuffers(spec, 0);
        screen = SDL_SetVideoMode(spec.width, spec.height, 0, kWindowFlags);
    }
    if (!screen)
        std::cerr << "Main: Could not create the window" << std::endl;
    return screen;
}

SDL_Surface* Shell::ResizeWindow(int width, int height)
{
    // The attributes from the last requestBuffers call still hold in SDL, so only the mode and the
    // same flags are given again.
    SDL_Surface* screen = SDL_SetVideoMode(width, height, 0, kWindowFlags);
    if (!screen)
        std::cerr << "Main: Could not resize the window to " << width << "x" << height << ": " << SDL_GetError()
                  << std::endl;
    return screen;
}

void Shell::DrainEvents(InputHandler& handler, SDL_Joystick* joy, bool& done)
{
    SDL_Event event;
    // The loop does not stop at done: events queued behind a close request still reach the
    // handler.
    while (SDL_PollEvent(&event)) {
        // Refreshes the axis values, which JoystickAxisMotion reads from the device state and not
        // from the event.
        SDL_JoystickUpdate();
        HandleEvent(event, handler, joy, done);
    }
}

void Shell::WaitEvents(InputHandler& handler, SDL_Joystick* joy, bool& done)
{
    SDL_Event event;
    if (SDL_WaitEvent(&event)) {
        SDL_JoystickUpdate();
        HandleEvent(event, handler, joy, done);
    } else {
        // The event system failed; stop instead of spinning on the error.
        std::cerr << "Main: Waiting for events failed: " << SDL_GetError() << std::endl;
        done = true;
    }
    DrainEvents(handler, joy, done);
}

void Shell::HandleEvent(const SDL_Event& event, InputHandler& handler, SDL_Joystick* joy, bool& done)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        // A quit key ends here and is not passed on to onKey.
        if (AsksToQuit(event))
            done = true;
        else
            handler.onKey(event.key.keysym.sym);
        if (handler.reportsLeftMouse())
            LeftMouseCheck();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (handler.reportsLeftMouse())
            LeftMouseCheck();
        handler.onMouseButton(event.button.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        handler.onMouseButton(event.button.button, false);
        break;
    case SDL_MOUSEMOTION:
        handler.onMouseMotion(event.motion.xrel, event.motion.yrel, event.motion.state);
        break;
    case SDL_VIDEOEXPOSE:
        handler.onExpose();
        break;
    case SDL_JOYAXISMOTION:
        JoystickAxisMotion(joy);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        JoystickButton(event.jbutton.button, handler);
        break;
    case SDL_QUIT:
        done = true;
        break;
    case SDL_VIDEORESIZE:
        handler.onResize(event.resize.w, event.resize.h);
        break;
    default:
        break;
    }
}

// HandleEvent asks this only about key presses and treats SDL_QUIT in its own case, so a change to
// what ends the program may be needed in both places.
bool Shell::AsksToQuit(const SDL_Event& event)
{
    if (event.type == SDL_QUIT)
        return true;
    return event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_q);
}

void Shell::LeftMouseCheck()
{
    // Reads the button state at this moment, not the event's. The state is a bit mask in which
    // button 1, the left one, is bit 0.
    if (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_LEFT))
        std::cout << "Main: Left MOUSE button pressed:" << std::endl;
}

void Shell::JoystickAxisMotion(SDL_Joystick* joy)
{
    if (SDL_JoystickGetAxis(joy, 0) == 0 && SDL_JoystickGetAxis(joy, 1) == 0)
        return;
    std::cout << "Main: Joystick AXIS1 movement:" << std::endl;
    x_move = SDL_JoystickGetAxis(joy, 0);
    y_move = SDL_JoystickGetAxis(joy, 1);
    std::cout << fx_move << std::endl;
    std::cout << fy_move << std::endl;
}

void Shell::JoystickButton(Uint8 button, InputHandler& handler)
{
    // Buttons other than 4 and 5 are neither logged nor passed to the handler.
    if (button != 4 && button != 5)
        return;
    std::cout << "Main: BUTTON" << int(button) << " was pressed:" << std::endl;
    handler.onJoyButton(button);
}

void Shell::Shutdown(SDL_Joystick* joy)
{
    // Asking about joystick 0 before the joystick subsystem is up crashes
    // SDL 1.2, and a start-up that failed may never have brought it up.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_JoystickOpened(0))
        SDL_JoystickClose(joy);
    // Comes after the close, since it shuts down the subsystem the joystick belongs to.
    SDL_Quit();
}
