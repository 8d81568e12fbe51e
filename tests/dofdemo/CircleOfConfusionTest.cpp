#include "CircleOfConfusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const float kDlens = 5;
const float kScale = 3;

CircleOfConfusion lens(float focalLen, float zFocus, float maxCoC)
{
    return CircleOfConfusion({focalLen, zFocus, maxCoC, kDlens, kScale});
}

struct CocCase {
    const char* what;
    float focalLen, zFocus, maxCoC;
    float depth;
    float diameter;  // signed, in pixels
};

// D f s / (zf - f) for the demo's starting lens: 5 * 4 * 3 / 11.
const float kStartFactor = 60.0f / 11.0f;

TEST(CircleOfConfusion, TableOfLensValues)
{
    const CocCase cases[] = {
        {"behind the focus plane", 4, 15, 10, 30, kStartFactor * 0.5f},
        {"on the focus plane", 4, 15, 10, 15, 0},
        {"in front of it", 4, 15, 10, 10, -kStartFactor * 0.5f},
        {"far behind it", 4, 15, 10, 150, kStartFactor * 0.9f},
        {"near the eye: capped", 4, 15, 10, 2, -10},
        {"focal length just short of the focus", 14.9f, 15, 10, 30, 10},
        // The formula divides by zero here and flips sign beyond it; its
        // limit as f nears zf is the cap, off the focus plane.
        {"focal length at the focus, behind", 15, 15, 10, 30, 10},
        {"focal length at the focus, in front", 15, 15, 10, 5, -10},
        {"focal length at the focus, on the plane", 15, 15, 10, 15, 0},
        {"focal length beyond the focus, behind", 20, 15, 10, 30, 10},
        {"focal length beyond the focus, in front", 20, 15, 10, 10, -10},
        // The timeline drives the focus below zero when the keys have set it
        // low: every depth is then behind it.
        {"focus behind the eye", 4, -9.2f, 10, 1, 10},
        // No lens: the blur vanishes as f falls to 0.
        {"focal length 0", 0, 15, 10, 30, 0},
        {"focal length below 0 (the timeline's -0.08)", -0.08f, 15, 10, 30, 0},
        {"focal length below 0, in front", -0.08f, 15, 10, 5, 0},
        {"cap 0", 4, 15, 0, 30, 0},
        {"cap below 0", 4, 15, -5, 30, 0},
        {"cap below 0, in front", 4, 15, -5, 5, 0},
        {"cap below 0, focal length at the focus", 15, 15, -5, 30, 0},
    };
    for (const CocCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CircleOfConfusion coc = lens(c.focalLen, c.zFocus, c.maxCoC);
        EXPECT_NEAR(coc.diameter(c.depth), c.diameter, 1e-5f);
        const float share = c.maxCoC > 0 ? c.diameter / c.maxCoC : 0.0f;
        EXPECT_NEAR(coc.relative(c.depth), share, 1e-6f);
        EXPECT_NEAR(coc.encoded(c.depth), share * 0.5f + 0.5f, 1e-6f);
    }
}

// Over a grid of lens values in and out of the lens, and depths from the
// eye to far beyond the scene: always finite, within the cap, zero on no
// side of the focus plane but its own, and growing with depth, so that the
// blur's depth order is never inverted.
TEST(CircleOfConfusion, FiniteCappedAndInDepthOrderForAnyLens)
{
    const float focalLengths[] = {-1, -0.08f, 0, 1e-30f, 0.5f, 4, 14.99f, 15, 15.01f, 30};
    const float focusDistances[] = {-9, 0, 0.5f, 5, 15};
    const float caps[] = {-5, 0, 1e-30f, 10, 1e30f};
    std::vector<float> depths;
    for (float z = 1e-4f; z < 500; z *= 1.25f)
        depths.push_back(z);
    for (float f : focalLengths)
        for (float zf : focusDistances)
            for (float cap : caps) {
                SCOPED_TRACE(::testing::Message() << "f " << f << ", zf " << zf << ", maxCoC " << cap);
                const CircleOfConfusion coc = lens(f, zf, cap);
                float previous = -INFINITY;
                for (float z : depths) {
                    const float d = coc.diameter(z);
                    ASSERT_TRUE(std::isfinite(d)) << "depth " << z;
                    ASSERT_LE(std::fabs(d), std::fmax(cap, 0.0f)) << "depth " << z;
                    ASSERT_GE(d, previous) << "depth " << z;
                    if (z < zf) {
                        ASSERT_LE(d, 0) << "depth " << z;
                    } else if (z > zf) {
                        ASSERT_GE(d, 0) << "depth " << z;
                    }
                    previous = d;
                }
            }
}

}  // namespace
