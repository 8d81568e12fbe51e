// The depth of field measured against its thin-lens reference: the aperture
// that stands for the lens, the pixel offsets of the reference's views, and
// the demo's figures at moments of the timeline and at lens settings of its
// own, which must not fall below what the blur pass reaches.
#include "DofComparison.h"
#include "DofSession.h"
#include "GlobalMatrices.h"
#include "LensAperture.h"
#include "LensViewpoint.h"
#include "Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Where the scene's current matrices show a world point, in normalised
// device coordinates (x, y).
void deviceXY(const float* world, double* xy)
{
    float p[4] = {world[0], world[1], world[2], 1};
    viewm.VecMult(p);
    projm.VecMult(p);
    xy[0] = p[0] / p[3];
    xy[1] = p[1] / p[3];
}

// The pixel column at which the scene's current matrices show a world point.
double screenX(const float* world, int width)
{
    double xy[2];
    deviceXY(world, xy);
    return (xy[0] + 1) / 2 * width;
}

// World point at eye-space depth `depth`, a little off the axis, in the
// frame's pinhole view.
void worldPointAt(double depth, float* world)
{
    Matrix eyeToWorld(0);
    eyeToWorld.Load(viewm.c_array());
    eyeToWorld.Invert();
    world[0] = 0.3f;
    world[1] = -0.2f;
    world[2] = -float(depth);
    world[3] = 1;
    eyeToWorld.VecMult(world);
}

// Views from opposite rims of the aperture put a point at depth z as far
// apart as the scene pass's signed circle of confusion at z, at every depth: the
// aperture diameter stands for the lens the shaders compute with.
TEST(DofReference, ApertureRimsSpanTheSceneCircleOfConfusion)
{
    DofSession session;
    DofRenderer& renderer = session.renderer();
    for (int frame : {190, 306, 385}) {
        renderer.runTo(frame);
        const LensAperture aperture = renderer.aperture();
        const double rim = aperture.diameter() / 2;
        for (double depth : {2.0, 3.8, 5.3, 9.0, 15.0, 40.0}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", depth " << depth);
            renderer.pinhole();
            float world[4];
            worldPointAt(depth, world);
            double x[2];
            for (int side = 0; side < 2; ++side) {
                renderer.setLensSample(float(side ? -rim : rim), 0);
                renderer.scene().drawScenePass();
                x[side] = screenX(world, DofSession::kWidth);
            }
            renderer.setLensSample(0, 0);
            const double expected = aperture.sceneCoC(depth);
            // Behind the focus plane a point moves with the eye, in front against it.
            EXPECT_NEAR(x[0] - x[1], expected, 0.002 * std::fabs(expected) + 0.01);
            EXPECT_NEAR(aperture.averagedCoC(depth), expected, 1e-9 * std::fabs(expected) + 1e-9);
        }
    }
}

// Through the frame's orthographic projection (10 units either side of the
// axis) a view from the lens point (dx, dy) keeps the focus plane's pixels
// and moves a point at depth z by (dx, dy) * (z / Zfocus - 1) eye-space
// units; the light moves against the eye.
TEST(DofReference, ParallelLensViewsKeepTheFocusPlane)
{
    const float focus = 6;
    projm.LoadIdentity();
    projm.Ortho(-10, 10, -10, 10, 1, 100);
    viewm.LoadIdentity();
    viewm.Rotate(20, 0, 1, 0);
    viewm.Translate(0, -5, -15);
    LensViewpoint viewpoint;
    viewpoint.capture({false, 1280, 800, focus});
    for (double depth : {2.0, 6.0, 15.0, 40.0}) {
        viewpoint.setLensSample(0, 0);
        viewpoint.loadView();
        float world[4];
        worldPointAt(depth, world);
        double pinhole[2];
        deviceXY(world, pinhole);
        for (const LensAperture::Point& point : {LensAperture::Point{0.8f, 0.5f}, LensAperture::Point{-1.2f, 0.3f}}) {
            const float lens[2] = {point.x, point.y};
            SCOPED_TRACE(testing::Message() << "depth " << depth << ", lens point " << lens[0] << ", " << lens[1]);
            viewpoint.setLensSample(lens[0], lens[1]);
            viewpoint.loadView();
            double moved[2];
            deviceXY(world, moved);
            for (int axis = 0; axis < 2; ++axis)
                EXPECT_NEAR(moved[axis] - pinhole[axis], lens[axis] * (depth / focus - 1) / 10, 1e-5);
            float light[4] = {0.5f, 0.5f, 3, 1};
            viewpoint.moveLight(light);
            EXPECT_FLOAT_EQ(light[0], 0.5f - lens[0]);
            EXPECT_FLOAT_EQ(light[1], 0.5f - lens[1]);
            EXPECT_EQ(light[2], 3);
        }
    }
}

// A pixel offset moves the whole image by that part of a pixel, through the
// frame's perspective and its orthographic projection, with and without a
// lens point; (0, 0) leaves the view as it was.
TEST(DofReference, PixelOffsetsMoveTheImageByThatPartOfAPixel)
{
    const int width = 1280, height = 800;
    for (bool perspective : {true, false}) {
        projm.LoadIdentity();
        if (perspective)
            projm.Perspective(LensViewpoint::kFieldOfView, float(width) / height, LensViewpoint::kNear,
                              LensViewpoint::kFar);
        else
            projm.Ortho(-10, 10, -10, 10, 1, 100);
        viewm.LoadIdentity();
        viewm.Translate(0, -5, -15);
        LensViewpoint viewpoint;
        viewpoint.capture({perspective, width, height, 6});
        for (const LensAperture::Point& lens : {LensAperture::Point{0, 0}, LensAperture::Point{0.3f, -0.2f}}) {
            SCOPED_TRACE(testing::Message() << (perspective ? "perspective" : "orthographic") << ", lens point "
                                            << lens.x << ", " << lens.y);
            viewpoint.setLensSample(lens.x, lens.y);
            viewpoint.setPixelOffset(0, 0);
            viewpoint.loadView();
            const float world[4] = {1.5f, 0.5f, -2, 1};
            double unmoved[2], moved[2];
            deviceXY(world, unmoved);
            viewpoint.setPixelOffset(0.25f, -0.4f);
            viewpoint.loadView();
            deviceXY(world, moved);
            EXPECT_NEAR((moved[0] - unmoved[0]) / 2 * width, 0.25, 1e-3);
            EXPECT_NEAR((moved[1] - unmoved[1]) / 2 * height, -0.4, 1e-3);
        }
    }
}

TEST(DofReference, SamplesFillTheApertureDisc)
{
    const LensAperture aperture({2.4f, 5.3f, 0, 5, 3}, 70, 800);
    const std::vector<LensAperture::Point> points = aperture.samples(256);
    ASSERT_EQ(points.size(), 256u);
    double meanX = 0, meanY = 0, meanR2 = 0, largest = 0;
    for (const LensAperture::Point& p : points) {
        meanX += p.x / 256.0;
        meanY += p.y / 256.0;
        const double r2 = double(p.x) * p.x + double(p.y) * p.y;
        meanR2 += r2 / 256.0;
        largest = std::max(largest, std::sqrt(r2));
    }
    const double radius = aperture.diameter() / 2;
    EXPECT_LT(std::fabs(meanX), 0.01 * radius);
    EXPECT_LT(std::fabs(meanY), 0.01 * radius);
    // A uniform disc has mean r^2 = R^2 / 2.
    EXPECT_NEAR(meanR2, radius * radius / 2, 0.01 * radius * radius);
    EXPECT_LE(largest, radius);
    EXPECT_GT(largest, 0.99 * radius);
}

// Figures of the demo against a 64-view reference with pixel offsets
// (dof_compare gives those of 128 views), less a margin of 0.5 dB, 0.003
// SSIM and 0.005 edge-band SSIM: four moments of the timeline, and lens
// values the timeline never reaches, a blur of up to 99 pixels across in
// front of the focus plane and up to 66 behind it, on the path the paced
// demo flies (see DofRenderer). Both pass the cap of 40 on a few pixels (8.5
// and 3.2 %), where the reference, which knows no cap, blurs more.
TEST(DofQuality, DemoKeepsItsFiguresAtMomentsAndLensSettings)
{
    const struct {
        int frame;
        const char* moment;
        std::optional<DofRenderer::LensSetting> lens;
        DofComparison::Figures least;
        // Least lead of the demo's edge-band PSNR over the sharp frame's: at
        // far focus the blur circles stay small and the sharp frame is close
        // (5 dB behind, most of it the filtered in-focus edges), elsewhere
        // the blur must win clearly.
        double edgeLead;
    } cases[] = {
        {90, "far focus, camera moving", std::nullopt, {46.6, 0.993, 39.4, 0.979}, 3},
        {190, "far focus", std::nullopt, {46.3, 0.992, 38.3, 0.976}, 3},
        {190, "large blur in front", DofRenderer::LensSetting{10, 16, 40}, {43.3, 0.990, 35.1, 0.957}, 3},
        {190, "large blur behind", DofRenderer::LensSetting{6, 8, 40}, {44.4, 0.991, 35.5, 0.959}, 3},
        {306, "large blur", std::nullopt, {48.7, 0.994, 40.8, 0.981}, 3},
        {385, "near focus", std::nullopt, {49.3, 0.994, 41.4, 0.983}, 3},
    };
    DofSession session;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        const DofComparison moment(session.renderer(), c.frame, 64, c.lens);
        EXPECT_GE(moment.demo().psnr, c.least.psnr);
        EXPECT_GE(moment.demo().ssim, c.least.ssim);
        EXPECT_GE(moment.demo().edgePsnr, c.least.edgePsnr);
        EXPECT_GE(moment.demo().edgeSsim, c.least.edgeSsim);
        // The blur must earn its keep over the sharp frame.
        EXPECT_GT(moment.demo().edgePsnr, moment.pinhole().edgePsnr + c.edgeLead);
    }
}

// Lens values set for one frame are measured with and then give way to the
// timeline's again, which goes on from where it stood.
TEST(DofQuality, LensSettingHoldsForItsFrameOnly)
{
    DofSession session;
    DofRenderer& renderer = session.renderer();
    renderer.runTo(250);
    const DofRenderer::LensSetting timeline = renderer.lensSetting();
    const DofComparison moment(renderer, 250, 1, DofRenderer::LensSetting{10, 16, 40});
    EXPECT_EQ(moment.lens().focalLen, 10);
    EXPECT_EQ(moment.lens().Zfocus, 16);
    const DofRenderer::LensSetting after = renderer.lensSetting();
    EXPECT_EQ(after.focalLen, timeline.focalLen);
    EXPECT_EQ(after.Zfocus, timeline.Zfocus);
    EXPECT_EQ(after.maxCoC, timeline.maxCoC);
    renderer.runTo(251);
    EXPECT_NEAR(renderer.lensSetting().Zfocus, timeline.Zfocus - 0.1f, 1e-4);
}

}  // namespace
