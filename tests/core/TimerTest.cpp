/*
 * Checks interval timing and frame-rate reports against a clock the tests set by hand, so exact
 * milliseconds can be expected. The fixture points Clock at fakeTicks; a test then moves
 * fakeTicks, calls the timer and compares the result. The time must be set before a timer is made,
 * because construction already takes a start time.
 */
#include "Clock.h"
#include "FrameTimer.h"
#include "StdCapture.h"
#include "Timer.h"

#include <gtest/gtest.h>

namespace {

Uint32 fakeTicks = 0;
Uint32 readFakeTicks() { return fakeTicks; }

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable outlives each fixture, so a test would otherwise start at the tick the last
        // one left.
        fakeTicks = 0;
        Clock::SetSource(readFakeTicks);
    }
    void TearDown() override { Clock::SetSource(nullptr); }
};

TEST_F(TimerTest, StopMeasuresFromTheLastReset)
{
    fakeTicks = 100;
    Timer t;
    EXPECT_EQ(t.GetInterval(), 0u);
    fakeTicks = 130;
    t.Stop();
    EXPECT_EQ(t.GetInterval(), 30u);
    // Stop leaves the start alone: 175 - 100 gives 75, not the 45 since the previous Stop.
    fakeTicks = 175;
    t.Stop();
    EXPECT_EQ(t.GetInterval(), 75u);
    t.Reset();
    EXPECT_EQ(t.GetInterval(), 0u);
    fakeTicks = 180;
    t.Stop();
    EXPECT_EQ(t.GetInterval(), 5u);
}

TEST_F(TimerTest, IntervalsSurviveTheTickWrapAround)
{
    fakeTicks = 0xFFFFFFF0u;
    Timer t;
    // Unsigned subtraction wraps: 0x10 - 0xFFFFFFF0 is 0x20 modulo 2^32.
    fakeTicks = 0x10u;
    t.Stop();
    EXPECT_EQ(t.GetInterval(), 0x20u);

    FrameTimer frames(5);
    fakeTicks = 0xFFFFFFFEu;
    frames.Reset();
    fakeTicks = 3;
    EXPECT_EQ(frames.AddFrame(), 5u);
}

TEST_F(TimerTest, AddFrameReturnsTimeSinceResetThenSincePreviousFrame)
{
    fakeTicks = 1000;
    FrameTimer frames(0);
    fakeTicks = 1016;
    EXPECT_EQ(frames.AddFrame(), 16u);
    fakeTicks = 1050;
    EXPECT_EQ(frames.AddFrame(), 34u);
}

TEST_F(TimerTest, ReportFiresOnlyWhenThePeriodIsStrictlyExceeded)
{
    FrameTimer frames(5);
    StdCapture capture;
    // Report mark starts at 0: 5000 ms is not past the period, 5001 ms is.
    fakeTicks = 4000;
    frames.AddFrame();
    fakeTicks = 5000;
    frames.AddFrame();
    fakeTicks = 5001;
    frames.AddFrame();  // third frame: reports 3
    fakeTicks = 10001;
    frames.AddFrame();  // 5000 after the mark: silent
    fakeTicks = 10002;
    frames.AddFrame();  // reports the two frames after the last report
    EXPECT_EQ(capture.outLines(), (std::vector<std::string>{"Frametimer: 3 frames in 5 seconds = 0.6 FPS",
                                                            "Frametimer: 2 frames in 5 seconds = 0.4 FPS"}));
}

TEST_F(TimerTest, SlowStartUpReportsOnTheFirstFrame)
{
    fakeTicks = 7000;
    FrameTimer frames(5);
    // Reset restarts the frame interval but not the report mark, which stays at 0, so 7010 ms is
    // past the period. The rate divides by the period, 1 / 5, not by the 7 seconds gone.
    frames.Reset();
    StdCapture capture;
    fakeTicks = 7010;
    frames.AddFrame();
    EXPECT_EQ(capture.out(), "Frametimer: 1 frames in 5 seconds = 0.2 FPS\n");
}

TEST_F(TimerTest, PeriodZeroNeverReportsButStillCounts)
{
    FrameTimer frames(0);
    StdCapture capture;
    for (Uint32 t = 1; t <= 100; ++t) {
        fakeTicks = t * 1000;
        EXPECT_EQ(frames.AddFrame(), 1000u);
    }
    EXPECT_EQ(capture.out(), "");
}

}  // namespace
