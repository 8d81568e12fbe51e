// The blur follows the lens: whichever crate stands at the focus distance
// keeps its texture detail, the other one loses it, and swapping the focus
// swaps the two.
#include "DofSession.h"
#include "GlobalMatrices.h"
#include "Scene.h"

#include <gtest/gtest.h>

namespace {

struct ScreenPoint {
    int x;
    int y;        // rows top to bottom, as RgbImage stores them
    float depth;  // eye-space distance along the view axis
};

ScreenPoint project(float x, float y, float z)
{
    float p[4] = {x, y, z, 1};
    viewm.VecMult(p);
    const float depth = -p[2];
    projm.VecMult(p);
    const int column = int((p[0] / p[3] + 1) / 2 * DofSession::kWidth);
    const int row = int((1 - (p[1] / p[3] + 1) / 2) * DofSession::kHeight);
    return {column, row, depth};
}

double luminance(const RgbImage& image, int x, int y)
{
    const std::uint8_t* p = &image.rgb[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3];
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Sum of squared luminance differences to the right and downwards over a
// square around a point: the detail the region shows.
double gradientEnergy(const RgbImage& image, const ScreenPoint& centre, int half)
{
    double energy = 0;
    for (int y = centre.y - half; y < centre.y + half; ++y) {
        for (int x = centre.x - half; x < centre.x + half; ++x) {
            const double here = luminance(image, x, y);
            const double dx = luminance(image, x + 1, y) - here;
            const double dy = luminance(image, x, y + 1) - here;
            energy += dx * dx + dy * dy;
        }
    }
    return energy;
}

// Share of a region's detail that survives the depth-of-field pass.
double keptDetail(DofRenderer& renderer, const ScreenPoint& a, int half, const RgbImage& pinhole)
{
    const RgbImage blurred = renderer.demoFrame();
    return gradientEnergy(blurred, a, half) / gradientEnergy(pinhole, a, half);
}

TEST(DofFocus, TheCrateAtTheFocusDistanceStaysSharpAndTheOtherBlurs)
{
    DofSession session;
    DofRenderer& renderer = session.renderer();
    // The nearest crate close by and still in view: it passes below the view
    // some frames later.
    renderer.runTo(150);
    const RgbImage pinhole = renderer.pinhole();
    // Centres of the front faces of the nearest and the farthest crate.
    const ScreenPoint near = project(3, 1, 6);
    const ScreenPoint far = project(-3, 1, -3);
    ASSERT_LT(near.depth, far.depth);
    const int half = 12;
    for (const ScreenPoint& p : {near, far}) {
        ASSERT_GT(p.x, half);
        ASSERT_LT(p.x, DofSession::kWidth - half - 1);
        ASSERT_GT(p.y, half);
        ASSERT_LT(p.y, DofSession::kHeight - half - 1);
    }

    renderer.scene().changeLensSettings(4.0f, near.depth, 30.0f);
    const double nearFocusedNear = keptDetail(renderer, near, half, pinhole);
    const double nearFocusedFar = keptDetail(renderer, far, half, pinhole);

    renderer.scene().changeLensSettings(4.0f, far.depth, 30.0f);
    const double farFocusedNear = keptDetail(renderer, near, half, pinhole);
    const double farFocusedFar = keptDetail(renderer, far, half, pinhole);

    // In focus, the blend filters over the pixel's square, which takes the
    // finest part of the texture's detail (about 0.35 to 0.7 of its energy
    // on these crates, the farther and smaller one the more).
    EXPECT_GT(nearFocusedNear, 0.5);
    EXPECT_LT(nearFocusedFar, 0.4 * nearFocusedNear);
    EXPECT_GT(farFocusedFar, 0.25);
    EXPECT_LT(farFocusedNear, 0.4 * farFocusedFar);
}

}  // namespace
