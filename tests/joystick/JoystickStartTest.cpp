// Opening joystick 0 when there is one. These machines have no joystick, so
// this test program replaces SDL's joystick queries with its own device: the
// shell's calls bind to these definitions instead of SDL's.
#include "Shell.h"
#include "StdCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

struct FakeDevice {
    const char* name;
    int axes, buttons, balls;
};

FakeDevice device = {nullptr, 0, 0, 0};
int fakeHandle;  // only its address is used, as SDL's opaque handle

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
        {"named", {"Gamepad F310", 6, 10, 0},
         "Main: Opened Joystick 0\nMain: Name: Gamepad F310\nMain: Number of Axes: 6\n"
         "Main: Number of Buttons: 10\nMain: Number of Balls: 0\n"},
        {"SDL knows no name", {nullptr, 2, 4, 1},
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

}  // namespace
