/*
 * Answers key presses from a table of log lines, keeps joystick steps from taking z_move below
 * zero, and hands new window sizes to the application.
 */
#include "MeshviewInput.h"

#include "Corvale.h"
#include "Shell.h"

#include <iostream>

namespace {

struct KeyBinding {
    SDLKey key;
    const char* line;
};

const KeyBinding kKeyLines[] = {
    {SDLK_SPACE, "Main: space pressed:"}, {SDLK_x, "Main: x pressed:"}, {SDLK_y, "Main: y pressed:"},
    {SDLK_z, "Main: z pressed:"},         {SDLK_r, "Main: r pressed:"}, {SDLK_1, "Main: 1 pressed:"},
    {SDLK_2, "Main: 2 pressed:"},         {SDLK_3, "Main: 3 pressed:"}, {SDLK_4, "Main: 4 pressed:"},
};

// Single precision throughout, so stepping down from 0.05 lands on 0 exactly.
const float kZStep = 0.05f;

}  // namespace

void MeshviewInput::onKey(SDLKey key)
{
    for (const KeyBinding& binding : kKeyLines) {
        if (binding.key == key) {
            std::cout << binding.line << std::endl;
            return;
        }
    }
}

void MeshviewInput::onJoyButton(Uint8 button)
{
    // Button 5 is refused when the step would go below zero, so 0.03 stays 0.03, but the value is
    // still printed. Buttons other than 4 and 5 return before the print.
    if (button == 4)
        z_move += kZStep;
    else if (button == 5 && !(z_move - kZStep < 0.0f))
        z_move -= kZStep;
    else if (button != 5)
        return;
    std::cout << z_move << std::endl;
}

void MeshviewInput::onResize(int width, int height) { m_app.resize(width, height); }
