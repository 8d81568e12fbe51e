// Opening joystick 0 when there is one, and its axis motion. These machines
// have no joystick, so this test program replaces SDL's joystick queries
// with its own device: the shell's calls bind to these definitions instead
// of SDL's.
#include "Shell.h"
#include "StdCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

struct FakeDevice {
    const char* name;
    int axes, buttons, balls;
};

FakeDevice device = {nullptr, 0, 0, 0};
int fakeHandle;  // only its address is used, as SDL's opaque handle
Sint16 axisPositions[3] = {0, 0, 0};

}  // namespace

extern "C" {
int SDL_NumJoysticks(void) { return 1; }
SDL_Joystick* SDL_JoystickOpen(int index)
{
    return index == 0 ? reinterpret_cast<SDL_Joystick*>(&fakeHandle) : nullptr;
}
const char* SDL_JoystickName(int) { return device.name; }
int SDL_JoystickNumAxes(SDL_Joystick*) { return device.axes; }
int SDL_JoystickNumButtons(SDL_Joystick*) { return device.buttons; }
int SDL_JoystickNumBalls(SDL_Joystick*) { return device.balls; }
Sint16 SDL_JoystickGetAxis(SDL_Joystick* joy, int axis)
{
    const bool known = joy == reinterpret_cast<SDL_Joystick*>(&fakeHandle) && axis >= 0 && axis < 3;
    return known ? axisPositions[axis] : 0;
}
}

namespace {

struct JoystickCase {
    const char* what;
    FakeDevice device;
    const char* lines;
};

TEST(JoystickStart, OpensJoystickZeroAndDescribesIt)
{
    const JoystickCase cases[] = {
        {"named",
         {"Gamepad F310", 6, 10, 0},
         "Main: Opened Joystick 0\nMain: Name: Gamepad F310\nMain: Number of Axes: 6\n"
         "Main: Number of Buttons: 10\nMain: Number of Balls: 0\n"},
        {"SDL knows no name",
         {nullptr, 2, 4, 1},
         "Main: Opened Joystick 0\nMain: Name: (unknown)\nMain: Number of Axes: 2\n"
         "Main: Number of Buttons: 4\nMain: Number of Balls: 1\n"},
    };
    for (const JoystickCase& c : cases) {
        SCOPED_TRACE(c.what);
        device = c.device;
        SDL_Joystick* joy = nullptr;
        StdCapture capture;
        initJoystick(joy);
        EXPECT_EQ(joy, reinterpret_cast<SDL_Joystick*>(&fakeHandle));
        EXPECT_EQ(capture.out(), c.lines);
        EXPECT_EQ(capture.err(), "");
        SDL_Quit();
    }
}

struct IgnoringHandler : InputHandler {
    void onKey(SDLKey) override {}
    void onJoyButton(Uint8) override {}
    void onResize(int, int) override {}
};

// The drain reads axes 0 and 1 of the stick whatever axis the event names:
// it stores them and writes its line and the two printed floats, unless
// both are at rest, when the event is dropped and the stored values stay.
TEST(JoystickAxis, MotionStoresAxesZeroAndOne)
{
    const struct {
        const char* what;
        Sint16 axes[3];
        Uint8 eventAxis;
        Sint16 x, y;
        const char* lines;
    } cases[] = {
        {"stick moved", {1200, -32768, 0}, 0, 1200, -32768, "Main: Joystick AXIS1 movement:\n0\n0\n"},
        {"only axis 1 off rest", {0, 77, 0}, 1, 0, 77, "Main: Joystick AXIS1 movement:\n0\n0\n"},
        {"third axis while centred", {0, 0, 30000}, 2, 5, 6, ""},
    };
    SDL_Joystick* joy = reinterpret_cast<SDL_Joystick*>(&fakeHandle);
    IgnoringHandler handler;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::copy(std::begin(c.axes), std::end(c.axes), axisPositions);
        x_move = 5;
        y_move = 6;
        SDL_Event event = {};
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.which = 0;
        event.jaxis.axis = c.eventAxis;
        event.jaxis.value = c.axes[c.eventAxis];
        bool done = false;
        StdCapture capture;
        Shell::HandleEvent(event, handler, joy, done);
        EXPECT_EQ(capture.out(), c.lines);
        EXPECT_EQ(x_move, c.x);
        EXPECT_EQ(y_move, c.y);
        EXPECT_FALSE(done);
    }
}

}  // namespace
