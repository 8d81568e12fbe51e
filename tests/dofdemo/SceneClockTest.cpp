// The time the demo hands its scene, and the flight it gives the camera:
// frames longer than the pacer's nominal one must not stretch the path.
#include "DemoTimeline.h"
#include "FramePacer.h"
#include "SceneClock.h"
#include "ViewMatrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const Uint32 kNominal = FramePacer::kNominalFrameMs;

// The scene takes milliseconds divided by 100000.
float sceneTime(Uint32 ms) { return float(ms / 100000.0); }

TEST(SceneClock, FollowsTheTicksButAdvancesByAtMostOneNominalFramePerFrame)
{
    const struct {
        const char* what;
        std::vector<Uint32> ticks;
        std::vector<Uint32> sceneMs;
    } cases[] = {
        {"frames up to the nominal one", {10, 27, 71, 100}, {10, 27, 71, 100}},
        {"a long start-up counts as one nominal frame", {2000, 2017, 2061}, {kNominal, kNominal + 17, kNominal + 61}},
        {"slow frames", {133, 266, 399, 400}, {kNominal, 2 * kNominal, 3 * kNominal, 3 * kNominal + 1}},
        {"across the counter's wrap-around",
         {0xFFFFFFF0u, 0xFFFFFFFAu, 0x00000010u},
         {kNominal, kNominal + 10, kNominal + 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneClock clock;
        for (std::size_t k = 0; k < c.ticks.size(); ++k)
            EXPECT_FLOAT_EQ(clock.Advance(c.ticks[k]), sceneTime(c.sceneMs[k])) << "frame " << k;
    }
}

struct Place {
    float x, y, z;
};

// The base view's offset after each frame of the whole timeline when every
// frame takes periodMs after a start-up of startUpMs, as the demo's loop
// runs it: the scene's time read as the frame starts and summed as the scene
// sums it, the timeline run with the demo speed that the pacer chose after
// the frame before (the base speed 1 before the first).
std::vector<Place> flight(Uint32 periodMs, Uint32 startUpMs)
{
    SceneClock clock;
    FramePacer pacer;
    ViewMatrix base(0);
    float cam = 0, speed = 1, zFocus = 15, focalLen = 4, lightSpeed = 0.5f;
    std::vector<Place> places;
    for (int n = 0; n < 600; ++n) {
        const Uint32 start = startUpMs + Uint32(n) * periodMs;
        cam += clock.Advance(start);
        DemoTimeline::Apply({float(n), speed, cam, 15, true}, base, {zFocus, focalLen, lightSpeed});
        const float* m = base.c_array();
        places.push_back({m[12], m[13], m[14]});
        speed = pacer.Step(start + periodMs, 1.0f).demoSpeed;
    }
    return places;
}

TEST(DemoFlight, SlowMachinesFlyThePathOfThePacersRhythm)
{
    const std::vector<Place> paced = flight(kNominal, 700);
    // The path goes somewhere: up and forwards.
    ASSERT_GT(paced.back().y, 0.1f);
    ASSERT_GT(paced.back().z, 1.0f);
    const struct {
        Uint32 periodMs, startUpMs;
    } cases[] = {{133, 700}, {180, 700}, {133, 3000}, {180, 6000}, {60, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.periodMs << " ms per frame after a start-up of " << c.startUpMs << " ms");
        const std::vector<Place> slow = flight(c.periodMs, c.startUpMs);
        std::size_t worst = 0;
        float worstApart = 0;
        for (std::size_t n = 0; n < slow.size(); ++n) {
            const float apart = std::max({std::fabs(slow[n].x - paced[n].x), std::fabs(slow[n].y - paced[n].y),
                                          std::fabs(slow[n].z - paced[n].z)});
            if (apart > worstApart) {
                worstApart = apart;
                worst = n;
            }
        }
        EXPECT_LE(worstApart, 1e-5f) << "at frame " << worst << " the view stands at (" << slow[worst].x << ", "
                                     << slow[worst].y << ", " << slow[worst].z << ") instead of (" << paced[worst].x
                                     << ", " << paced[worst].y << ", " << paced[worst].z << ")";
    }
}

}  // namespace
