/*
 * Checks what DemoTimeline::Apply does to the view, the lens and the light at a given frame
 * number. The window tests go through runFrame, which applies one frame to fresh values and
 * returns the changes. The last two tests call Apply directly, one with a smaller elapsed sum and
 * one over 600 frames, where the values carry over from frame to frame.
 */
#include "DemoTimeline.h"
#include "ViewMatrix.h"

#include <gtest/gtest.h>

namespace {

// A light speed that no rule sets, to see whether a rule ran.
const float kUntouched = 7.0f;

struct Outcome {
    float dy, dz;  // translation added to the base view
    float dFocus, dFocal;
    float lightSpeed;
};

Outcome runFrame(float n, float speed, bool camMove = true)
{
    ViewMatrix base(0);
    float zFocus = 15, focalLen = 4, lightSpeed = kUntouched;
    // cam / animRad = 1, so the view rules step by 0.2, 0.2 and 0.02.
    DemoTimeline::Apply({n, speed, 15.0f, 15.0f, camMove}, base, {zFocus, focalLen, lightSpeed});
    // The view starts with 0 in elements 13 and 14, so these are the steps themselves; focus and
    // focal length need their starting 15 and 4 taken off.
    return {base.c_array()[13], base.c_array()[14], zFocus - 15, focalLen - 4, lightSpeed};
}

void expectOutcome(const Outcome& got, const Outcome& expected)
{
    EXPECT_NEAR(got.dy, expected.dy, 1e-6f);
    EXPECT_NEAR(got.dz, expected.dz, 1e-6f);
    // Taking 15 from about 14.9 leaves the rounding error of the larger number, near 1e-6, so the
    // lens values get a wider tolerance.
    EXPECT_NEAR(got.dFocus, expected.dFocus, 1e-5f);
    EXPECT_NEAR(got.dFocal, expected.dFocal, 1e-5f);
    EXPECT_NEAR(got.lightSpeed, expected.lightSpeed, 1e-6f);
}

TEST(DemoTimeline, StrictWindowsAtSpeedOne)
{
    // Rows sit on both sides of each change. The first focus window, for one, is 200 < n < 298, so
    // 201 and 297 move the focus while 200 and 298 don't.
    const struct {
        float n;
        Outcome expected;
    } cases[] = {
        {0, {0.2f, 0.2f, 0, 0, 1}},
        {89, {0.2f, 0.2f, 0, 0, 1}},
        {90, {0, 0.2f, 0, 0, 1}},
        {140, {0, 0.2f, 0, 0, 1}},
        {141, {0, 0.2f, 0, 0, 0.9f}},
        {179, {0, 0.2f, 0, 0, 0.9f}},
        {180, {0, 0, 0, 0, kUntouched}},
        {200, {0, 0, 0, 0, kUntouched}},
        {201, {0, 0, -0.1f, 0, 0}},
        {290, {0, 0, -0.1f, 0, 0}},
        {291, {0, 0, -0.1f, -0.1f, 0}},
        {297, {0, 0, -0.1f, -0.1f, 0}},
        {298, {0, 0, 0, -0.1f, 0}},
        {315, {0, 0, 0, -0.1f, 0}},
        {316, {0, 0, 0, 0, kUntouched}},
        {320, {0, 0, 0, 0, kUntouched}},
        {321, {0, 0.02f, 0, 0, kUntouched}},
        {364, {0, 0.02f, 0, 0, kUntouched}},
        {365, {0, 0, 0, 0, kUntouched}},
        {370, {0, 0, 0, 0, kUntouched}},
        {371, {0, 0, -0.1f, 0, kUntouched}},
        {396, {0, 0, -0.1f, 0, kUntouched}},
        {397, {0, 0, 0, 0, kUntouched}},
        {400, {0, 0, 0, 0, kUntouched}},
        {401, {0, 0, 0, -0.02f, kUntouched}},
        {479, {0, 0, 0, -0.02f, kUntouched}},
        {480, {0, 0, 0, 0, kUntouched}},
        {500, {0, 0, 0, 0, kUntouched}},
        {501, {0, 0, 0, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        expectOutcome(runFrame(c.n, 1.0f), c.expected);
    }
}

TEST(DemoTimeline, DemoSpeedStretchesTheWindows)
{
    // The bounds are multiplied by the speed, the steps are not: at speed 2 the first window ends
    // at 180, so 179 still moves by 0.2. At speed 0 every bound is 0, so frame 0 meets no rule and
    // frame 1 just the last one.
    const struct {
        float n, speed;
        Outcome expected;
    } cases[] = {
        {179, 2, {0.2f, 0.2f, 0, 0, 1}},     {281, 2, {0, 0.2f, 0, 0, 0.9f}}, {401, 2, {0, 0, -0.1f, 0, 0}},
        {1000, 2, {0, 0, 0, 0, kUntouched}}, {1001, 2, {0, 0, 0, 0, 0.5f}},   {0, 0, {0, 0, 0, 0, kUntouched}},
        {1, 0, {0, 0, 0, 0, 0.5f}},          {50, 0.5f, {0, 0.2f, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " at speed " << c.speed);
        expectOutcome(runFrame(c.n, c.speed), c.expected);
    }
}

TEST(DemoTimeline, WithoutCameraMovesTheViewAndEarlyLightStayPut)
{
    for (float n : {0.0f, 100.0f, 150.0f, 330.0f}) {
        SCOPED_TRACE(n);
        const Outcome got = runFrame(n, 1.0f, false);
        EXPECT_EQ(got.dy, 0);
        EXPECT_EQ(got.dz, 0);
        EXPECT_EQ(got.lightSpeed, kUntouched);
    }
}

TEST(DemoTimeline, ViewStepsGrowWithTheElapsedSum)
{
    ViewMatrix base(0);
    float zFocus = 15, focalLen = 4, lightSpeed = 0;
    // The sum over the radius is 3 / 15 = 0.2, so the step of 0.2 shrinks to 0.04.
    DemoTimeline::Apply({10, 1, 3.0f, 15.0f, true}, base, {zFocus, focalLen, lightSpeed});
    EXPECT_NEAR(base.c_array()[13], 0.04f, 1e-6f);
    EXPECT_NEAR(base.c_array()[14], 0.04f, 1e-6f);
}

TEST(DemoTimeline, WholeRunAtSpeedOneLowersTheLens)
{
    ViewMatrix base(0);
    float zFocus = 15, focalLen = 4, lightSpeed = 0.5f;
    float zFocusAt298 = 0, focalAt316 = 0;
    for (int n = 0; n < 600; ++n) {
        DemoTimeline::Apply({float(n), 1, 0, 15.0f, true}, base, {zFocus, focalLen, lightSpeed});
        if (n == 297)
            zFocusAt298 = zFocus;
        if (n == 315)
            focalAt316 = focalLen;
    }
    EXPECT_NEAR(zFocusAt298, 5.3f, 1e-3f);    // 97 frames of -0.1
    EXPECT_NEAR(focalAt316, 1.5f, 1e-3f);     // 25 frames of -0.1
    EXPECT_NEAR(zFocus, 5.3f - 2.6f, 1e-3f);  // and 26 more from 371 to 396
    // Frames 401 to 479 take 79 steps of 0.02, which puts the focal length slightly below 0, at
    // -0.08.
    EXPECT_NEAR(focalLen, 1.5f - 1.58f, 1e-3f);
    // More than the starting value kept: frame 0 sets the speed to 1, and the rule after frame 500
    // brings it back to 0.5.
    EXPECT_EQ(lightSpeed, 0.5f);
}

}  // namespace
