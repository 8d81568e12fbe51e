#ifndef CORVALE_CORE_INPUTHANDLER_H
#define CORVALE_CORE_INPUTHANDLER_H

#include <SDL.h>

// What a program binds to the events that the shared event drain hands on.
// Escape, q, the close request, the left-mouse check (unless the handler
// declines it) and joystick axis motion are handled by the drain itself.
class InputHandler {
public:
    virtual ~InputHandler() = default;
    // Any key-down other than Escape and q.
    virtual void onKey(SDLKey key) = 0;
    // Joystick button 4 or 5, down or up, after its log line.
    virtual void onJoyButton(Uint8 button) = 0;
    virtual void onResize(int width, int height) = 0;
    // Any mouse button, pressed or released (after the left-mouse check for
    // a press); the wheel arrives as buttons 4 and 5.
    virtual void onMouseButton(Uint8 /*button*/, bool /*pressed*/) {}
    // Pointer motion by (dx, dy) pixels with the buttons held (SDL_BUTTON masks).
    virtual void onMouseMotion(int /*dx*/, int /*dy*/, Uint8 /*buttons*/) {}
    // The window's contents were lost and must be drawn again.
    virtual void onExpose() {}
    // Whether the drain writes its line for a held left button after key
    // and button presses; a program whose left button drags leaves it out.
    virtual bool reportsLeftMouse() const { return true; }
};

#endif
