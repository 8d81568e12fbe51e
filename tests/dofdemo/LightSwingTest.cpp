/*
 * Checks how LightSwing::Step moves a light's z back and forth between 10 and -10. Step changes
 * both z and the direction flag in place, so each call carries on from the last. One test takes
 * single steps from chosen states, the other chains 2000 steps and checks range and reversals.
 */
#include "LightSwing.h"

#include <gtest/gtest.h>

namespace {

TEST(LightSwing, OneStepAtTheBounds)
{
    const struct {
        float z;
        bool increasing;
        float dt, speed;
        float zAfter;
        bool increasingAfter;
    } cases[] = {
        {0, true, 0.5f, 1, 0.5f, true},         {9.9f, true, 0.5f, 1, 10.4f, true},  // may pass 10 by one step
        {10.0f, true, 0.5f, 1, 9.5f, false},  // turns at 10 and steps down at once
        {10.4f, true, 0.5f, 1, 9.9f, false},    {0, false, 0.5f, 1, -0.5f, false},
        {-9.9f, false, 0.5f, 1, -10.4f, false},                               // may pass -10 by one step
        {-10.0f, false, 0.5f, 1, -10.0f, true},                               // turns at -10
        {-10.4f, false, 0.5f, 1, -10.4f, true}, {3, true, 0.5f, 0, 3, true},  // speed 0 holds the light
    };
    // The two ends differ: from 10.0 the turning step already moves to 9.5, while from -10.0 it
    // only flips the direction and z stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << (c.increasing ? " up" : " down"));
        float z = c.z;
        bool increasing = c.increasing;
        LightSwing::Step(z, increasing, c.dt, c.speed);
        EXPECT_NEAR(z, c.zAfter, 1e-5f);
        EXPECT_EQ(increasing, c.increasingAfter);
    }
}

TEST(LightSwing, SwingsBackAndForthWithinOneStepOfTheBounds)
{
    float z = 0;
    bool increasing = true;
    const float step = 0.3f;
    int reversals = 0;
    bool wasIncreasing = increasing;
    for (int i = 0; i < 2000; ++i) {
        LightSwing::Step(z, increasing, step, 1.0f);
        ASSERT_LE(z, 10.0f + step);
        ASSERT_GE(z, -10.0f - step);
        reversals += (increasing != wasIncreasing);
        wasIncreasing = increasing;
    }
    // Crossing 20 units at 0.3 a step takes about 67 steps, so 2000 steps give roughly 29
    // reversals.
    EXPECT_GT(reversals, 20);
}

}  // namespace
