/*
 * Drives MeshviewInput with key presses and joystick buttons and checks the lines it prints and
 * what it does to z_move. Keys go straight to onKey, while buttons travel through
 * Shell::HandleEvent. z_move lives outside the fixture and would carry over from one test to the
 * next, so it is put back to 6 before and after each of them.
 */
#include "Corvale.h"
#include "MeshviewInput.h"
#include "Shell.h"
#include "StdCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class MeshviewInputTest : public ::testing::Test {
protected:
    void SetUp() override { z_move = 6.0f; }
    void TearDown() override { z_move = 6.0f; }

    Lines keyDown(SDLKey key)
    {
        StdCapture capture;
        input.onKey(key);
        return capture.outLines();
    }

    // The shared drain writes the button's line, then hands it on.
    Lines joyButton(Uint8 button, Uint8 type = SDL_JOYBUTTONDOWN)
    {
        SDL_Event event{};
        event.type = type;
        event.jbutton.button = button;
        bool done = false;
        // Capturing starts just before the event is handled, so the returned lines are those of
        // this one event.
        StdCapture capture;
        Shell::HandleEvent(event, input, nullptr, done);
        EXPECT_FALSE(done);
        return capture.outLines();
    }

    Corvale app;
    MeshviewInput input{app};
};

TEST_F(MeshviewInputTest, BoundKeysWriteTheirLine)
{
    const struct {
        SDLKey key;
        const char* line;
    } cases[] = {
        {SDLK_SPACE, "Main: space pressed:"}, {SDLK_x, "Main: x pressed:"}, {SDLK_y, "Main: y pressed:"},
        {SDLK_z, "Main: z pressed:"},         {SDLK_r, "Main: r pressed:"}, {SDLK_1, "Main: 1 pressed:"},
        {SDLK_2, "Main: 2 pressed:"},         {SDLK_3, "Main: 3 pressed:"}, {SDLK_4, "Main: 4 pressed:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyDown(c.key), Lines{c.line}) << c.line;
        // A bound key prints its line but leaves the height alone.
        EXPECT_EQ(z_move, 6.0f);
    }
}

TEST_F(MeshviewInputTest, OtherKeysAreSilent)
{
    for (SDLKey key : {SDLK_a, SDLK_p, SDLK_w, SDLK_5, SDLK_0, SDLK_RETURN, SDLK_LSHIFT, SDLK_F1})
        EXPECT_TRUE(keyDown(key).empty()) << key;
}

TEST_F(MeshviewInputTest, PressAndReleaseOfButtonFourRaiseZTwice)
{
    // The release counts like the press: 6 goes to 6.05, then to 6.1.
    Lines lines = joyButton(4, SDL_JOYBUTTONDOWN);
    const Lines up = joyButton(4, SDL_JOYBUTTONUP);
    lines.insert(lines.end(), up.begin(), up.end());
    EXPECT_EQ(lines, (Lines{"Main: BUTTON4 was pressed:", "6.05", "Main: BUTTON4 was pressed:", "6.1"}));
    EXPECT_FLOAT_EQ(z_move, 6.1f);
}

TEST_F(MeshviewInputTest, ButtonFiveLowersZButNeverBelowZero)
{
    // A step of 0.05 that would end below zero is not taken at all: 0.05 reaches 0, but 0.03 stays
    // 0.03 instead of being cut to 0.
    const struct {
        float before;
        float after;
        const char* printed;
    } cases[] = {
        {6.0f, 5.95f, "5.95"},
        {0.05f, 0.0f, "0"},
        {0.03f, 0.03f, "0.03"},
        {0.0f, 0.0f, "0"},
    };
    for (const auto& c : cases) {
        z_move = c.before;
        EXPECT_EQ(joyButton(5), (Lines{"Main: BUTTON5 was pressed:", c.printed})) << c.before;
        EXPECT_FLOAT_EQ(z_move, c.after) << c.before;
    }
}

TEST_F(MeshviewInputTest, OtherButtonsDoNothing)
{
    // 3 and 6 are the direct neighbours of the two bound buttons.
    for (Uint8 button : {0, 1, 3, 6, 11}) {
        EXPECT_TRUE(joyButton(button).empty()) << int(button);
        input.onJoyButton(button);
        EXPECT_EQ(z_move, 6.0f);
    }
}

}  // namespace
