/*
 * Checks how a camera turns angles and moves into a position, a view direction and a matrix.
 * Rotations add to the angles, moves shift the position, and Render puts the result in viewm,
 * which the tests read back through c_array. That matrix outlives the camera, so the fixture
 * resets it around each test.
 */
#include "Camera.h"
#include "GlobalMatrices.h"

#include <gtest/gtest.h>

namespace {

void expectVector(const Vector& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.X(), x, tolerance);
    EXPECT_NEAR(v.Y(), y, tolerance);
    EXPECT_NEAR(v.Z(), z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { viewm.LoadIdentity(); }
    void TearDown() override { viewm.LoadIdentity(); }
    Camera camera;
};

TEST_F(CameraTest, StartsAtTheOriginLookingDownMinusZ)
{
    expectVector(camera.GetPosition(), 0, 0, 0, 0);
    expectVector(camera.GetViewDirection(), 0, 0, -1, 0);
    EXPECT_EQ(camera.GetRotatedX(), 0);
    EXPECT_EQ(camera.GetRotatedY(), 0);
}

TEST_F(CameraTest, NewCameraRenderLeavesIdentity)
{
    camera.Render();
    // Multiples of 5 are the diagonal of the 4 x 4 matrix: 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(viewm.c_array()[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

TEST_F(CameraTest, RenderAfterYawRotatesByMinusAngle)
{
    camera.RotateY(90);
    camera.Render();
    const float* m = viewm.c_array();
    // The first column is the image of the x axis: (1, 0, 0) goes to (0, 0, 1), a turn of -90
    // degrees about y.
    EXPECT_NEAR(m[0], 0, 1e-6f);
    EXPECT_NEAR(m[1], 0, 1e-6f);
    EXPECT_NEAR(m[2], 1, 1e-6f);
    EXPECT_NEAR(m[3], 0, 1e-6f);
}

TEST_F(CameraTest, RenderTranslatesByNegatedPositionUnrotated)
{
    camera.RotateY(90);
    camera.Move(Vector(1, 2, 3));
    camera.Render();
    const float* m = viewm.c_array();
    // A translation turned by the yaw would read (3, -2, -1) here.
    EXPECT_FLOAT_EQ(m[12], -1);
    EXPECT_FLOAT_EQ(m[13], -2);
    EXPECT_FLOAT_EQ(m[14], -3);
    // Render reads the camera only.
    expectVector(camera.GetPosition(), 1, 2, 3, 0);
}

TEST_F(CameraTest, MovesWithoutTurning)
{
    const struct {
        const char* name;
        void (*act)(Camera&);
        float x, y, z;
    } cases[] = {
        {"forwards", [](Camera& c) { c.MoveForwards(1); }, 0, 0, 1},
        {"strafe", [](Camera& c) { c.StrafeRight(1); }, 1, 0, 0},
        {"backwards", [](Camera& c) { c.MoveForwards(-2); }, 0, 0, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera fresh;
        c.act(fresh);
        expectVector(fresh.GetPosition(), c.x, c.y, c.z);
        expectVector(fresh.GetViewDirection(), 0, 0, -1, 0);
    }
}

TEST_F(CameraTest, MoveForwardsAfterYawRecomputesTheDirection)
{
    camera.RotateY(90);
    // A positive distance moves against the view direction: after a yaw of 90 that points along
    // -x, so the camera ends at x = 1.
    camera.MoveForwards(1);
    expectVector(camera.GetViewDirection(), -1, 0, 0);
    expectVector(camera.GetPosition(), 1, 0, 0);
}

TEST_F(CameraTest, PitchTiltsTheDirectionUp)
{
    camera.RotateX(90);
    // Adds no distance, but lets the direction be read after a movement call.
    camera.StrafeRight(0);
    expectVector(camera.GetViewDirection(), 0, 1, 0);
}

TEST_F(CameraTest, StepsAccumulateWithoutTouchingAngles)
{
    for (int i = 0; i < 120; ++i)
        camera.Move(Vector(0, 0, 0.04f));
    // Adding 0.04 a hundred and twenty times gathers rounding error, hence the wider tolerance.
    expectVector(camera.GetPosition(), 0, 0, 4.8f, 1e-4f);
    EXPECT_EQ(camera.GetRotatedX(), 0);
    EXPECT_EQ(camera.GetRotatedY(), 0);
}

TEST_F(CameraTest, AnglesAccumulateWithoutWrapping)
{
    camera.RotateY(350);
    camera.RotateY(20);
    camera.RotateX(-30);
    camera.RotateX(-40);
    EXPECT_FLOAT_EQ(camera.GetRotatedY(), 370);
    EXPECT_FLOAT_EQ(camera.GetRotatedX(), -70);
}

}  // namespace
