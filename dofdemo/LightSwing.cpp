/*
 * Moves z by dt * speed in the current direction and flips the direction once a bound is reached.
 */
#include "LightSwing.h"

namespace {
const float kUpper = 10.0f;
const float kLower = -10.0f;
}  // namespace

void LightSwing::Step(float& z, bool& increasing, float dt, float speed)
{
    if (z < kUpper) {
        if (increasing)
            z += dt * speed;
    } else {
        // Cleared before the second test, so z already steps down in this call.
        increasing = false;
    }
    if (z > kLower) {
        if (!increasing)
            z -= dt * speed;
    } else {
        increasing = true;
    }
}
