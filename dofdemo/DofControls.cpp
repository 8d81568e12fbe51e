/*
 * Turns key presses into flags, and the flags into values that drift frame by frame. onKey()
 * leaves the view offset and lens values alone; they move when updateFrame() calls stepValues()
 * and then passes the results to the scene. Each toggle keeps its value moving until the same key
 * is pressed again.
 */
#include "DofControls.h"

#include <iostream>

namespace {
const float kLensMin = 0.5f;
const float kLensMax = 15.0f;

void logLine(const char* line) { std::cout << line << std::endl; }
}  // namespace

DofControls::DofControls(ResizeAction onResize) : m_onResize(std::move(onResize)) {}

void DofControls::onKey(SDLKey key)
{
    switch (key) {
    case SDLK_SPACE:
        logLine("Main: space pressed: change direction");
        // The flag is shared by all stepped values: true steps them by +0.1, false, the starting
        // state, by -0.1.
        direction = !direction;
        break;
    case SDLK_x:
        logLine("Main: x pressed: move on the x axis");
        keyx = !keyx;
        break;
    case SDLK_y:
        logLine("Main: y pressed: move on the y axis");
        keyy = !keyy;
        break;
    case SDLK_z:
        logLine("Main: z pressed: move on the z axis");
        keyz = !keyz;
        break;
    case SDLK_p:
        logLine("Main: p pressed: changeProjection");
        projection = !projection;
        break;
    case SDLK_w:
        logLine("Main: w pressed: wireframe mode (default: off)");
        wireframe = !wireframe;
        break;
    case SDLK_s:
        logLine("Main: s pressed: switch shader");
        break;
    case SDLK_f:
        logLine("Main: f pressed: new zFocus");
        keyf = !keyf;
        break;
    case SDLK_m:
        logLine("Main: m pressed: new maxCoC");
        keym = !keym;
        break;
    case SDLK_l:
        logLine("Main: l pressed: new focalLength");
        keyl = !keyl;
        break;
    case SDLK_d:
        logLine("Main: d pressed: add 10 ms delay");
        newDemoSpeed += 0.1f;
        break;
    default:
        break;
    }
}

void DofControls::onJoyButton(Uint8) {}

void DofControls::onResize(int width, int height)
{
    // Calling an empty std::function throws, and the constructor's default argument leaves it
    // empty.
    if (m_onResize)
        m_onResize(width, height);
}

void DofControls::stepBounded(float& value, float s)
{
    // Only the bound in the direction of travel is tested: 14.95 stepped up gives 15.05 and is set
    // to 15.
    value += s;
    if (s > 0 && value >= kLensMax)
        value = kLensMax;
    else if (s < 0 && value <= kLensMin)
        value = kLensMin;
}

void DofControls::stepValues()
{
    const float s = step();
    if (keyx)
        mx += s;
    if (keyy)
        my += s;
    if (keyz)
        mz += s;
    if (keyl)
        stepBounded(newFocalLength, s);
    if (keyf)
        stepBounded(newZFocus, s);
    // The lens bounds are not applied to this value, which is a width in pixels.
    if (keym)
        newMaxCoC += s;
}
