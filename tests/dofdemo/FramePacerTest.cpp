#include "FramePacer.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePacer, SleepAndSpeedByFrameTime)
{
    const struct {
        int d;
        Uint32 sleep;
        float speed;
    } cases[] = {
        {-5, 35, 3.0f}, {0, 35, 3.0f}, {9, 35, 3.0f}, {10, 30, 2.6f}, {14, 30, 2.6f},
        {15, 0, 2.0f},  {30, 0, 2.0f}, {44, 0, 2.0f}, {56, 0, 2.0f},  {1000, 0, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        const FramePacer::Decision decision = FramePacer::Decide(c.d, 2.0f);
        EXPECT_EQ(decision.sleepMs, c.sleep);
        EXPECT_FLOAT_EQ(decision.demoSpeed, c.speed);
    }
}

TEST(FramePacer, MeasuresFromThePreviousStep)
{
    FramePacer pacer;
    // The first frame measures from 0: the whole start-up, a long frame
    // that leaves the speed as it is.
    EXPECT_FLOAT_EQ(pacer.Step(400, 1.0f).demoSpeed, 1.0f);
    const FramePacer::Decision shortFrame = pacer.Step(408, 1.0f);
    EXPECT_EQ(shortFrame.sleepMs, 35u);
    EXPECT_FLOAT_EQ(shortFrame.demoSpeed, 2.0f);
    // The sleep shows in the next frame's time.
    const FramePacer::Decision afterSleep = pacer.Step(408 + 35 + 8, 1.0f);
    EXPECT_EQ(afterSleep.sleepMs, 0u);
    EXPECT_FLOAT_EQ(afterSleep.demoSpeed, 1.0f);
}

TEST(FramePacer, FrameTimeAcrossTickWrapAround)
{
    FramePacer pacer;
    pacer.Step(0xFFFFFFF0u, 1.0f);
    const FramePacer::Decision decision = pacer.Step(0x00000010u, 1.0f);  // 32 ms later
    EXPECT_EQ(decision.sleepMs, 0u);
    EXPECT_FLOAT_EQ(decision.demoSpeed, 1.0f);
}

}  // namespace
