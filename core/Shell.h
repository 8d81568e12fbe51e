#ifndef CORVALE_CORE_SHELL_H
#define CORVALE_CORE_SHELL_H

#include "InputHandler.h"

#include <SDL.h>

// The shell's movement state: joystick axes at the last motion, the two
// printed floats and the z value that meshview's joystick buttons step.
extern Sint16 x_move;
extern Sint16 y_move;
extern float fx_move;
extern float fy_move;
extern float z_move;

// Opens SDL's joystick subsystem and joystick 0 if there is one.
void initJoystick(SDL_Joystick*& joy);

struct WindowSpec {
    int width;
    int height;
    bool requestAcceleratedVisual;
    int multisamples;             // 0: no multisample request
    const char* title = nullptr;  // null: "Corvale v0.2"
};

// Start-up, event drain and shutdown shared by both programs.
class Shell {
public:
    // SDL_Init(SDL_INIT_VIDEO) with SDL's x11 driver unless SDL_VIDEODRIVER
    // names another; on failure logs "Main: Could not initialize SDL: " and
    // SDL's reason.
    static bool InitVideo();
    // Has SDL_Init use the x11 video driver unless SDL_VIDEODRIVER is set.
    static void ChooseVideoDriver();
    // Buffer sizes, caption and video mode. Where no multisample visual exists
    // the mode is asked for once more without multisampling, after a line
    // that says so. Null after
    // logging "Main: Could not create the window".
    static SDL_Surface* OpenWindow(const WindowSpec& spec);
    // Gives the window's GL surface a new size, keeping the context; SDL 1.2
    // does not resize it with the window. Null, after a log line, on failure.
    static SDL_Surface* ResizeWindow(int width, int height);
    // Handles every queued event; sets done on Escape, q and the close request.
    static void DrainEvents(InputHandler& handler, SDL_Joystick* joy, bool& done);
    // Sleeps until an event arrives, then handles it and every other queued one.
    static void WaitEvents(InputHandler& handler, SDL_Joystick* joy, bool& done);
    // Closes the joystick if it is open and shuts SDL down; safe whether or
    // not the joystick subsystem was started.
    static void Shutdown(SDL_Joystick* joy);

    static void HandleEvent(const SDL_Event& event, InputHandler& handler, SDL_Joystick* joy, bool& done);
    // Whether the event ends the program: Escape, q or the close request.
    static bool AsksToQuit(const SDL_Event& event);
    static void LeftMouseCheck();
    static void JoystickAxisMotion(SDL_Joystick* joy);
    static void JoystickButton(Uint8 button, InputHandler& handler);
};

#endif
