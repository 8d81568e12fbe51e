/*
 * Checks how an orbiting camera frames, turns, pans, zooms and resets the view of a bounding
 * sphere, and how an up axis is read from text. Model points go through the matrices the camera
 * loads: project gives eye and normalised device coordinates, and pixel turns the latter into
 * window pixels, so results can be compared with pointer moves. The fixture frames one sphere for
 * its tests, while the parameterised suite varies sphere and window shape. Each camera is framed
 * before its matrices or distance are read, since the expected values are relative to that framed
 * view.
 */
#include "OrbitCamera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

using Point = std::array<float, 3>;

// Window height in pixels, shared by pixel() and the calls to Pan. The two must agree, or a pan of
// 40 pixels would not be measured as 40.
const int kHeight = 600;

// Model point -> eye coordinates and normalised device coordinates.
struct Projected {
    // The viewer sits at the origin and looks along negative z, so points in front have a negative
    // z here.
    Point eye;
    // A point is in view and between the depth planes when all three values lie from -1 to 1.
    Point ndc;
};

Projected project(const OrbitCamera& camera, float aspect, const Point& p)
{
    // The argument 1 starts each matrix as the identity, ready for the camera to load.
    ViewMatrix modelview(1);
    ProjMatrix projection(1);
    camera.LoadModelView(modelview);
    camera.LoadProjection(projection, aspect);
    float v[4] = {p[0], p[1], p[2], 1.0f};
    modelview.VecMult(v);
    // VecMult works in place, so the eye coordinates are copied out before the projection
    // overwrites v.
    Projected result{{v[0], v[1], v[2]}, {}};
    projection.VecMult(v);
    // The perspective divide: the projection leaves the homogeneous coordinate in v[3], and
    // dividing by it gives device coordinates.
    for (int i = 0; i < 3; ++i)
        result.ndc[i] = v[i] / v[3];
    return result;
}

// Window pixels of a point, y down like the mouse.
std::array<float, 2> pixel(const OrbitCamera& camera, float aspect, const Point& p)
{
    const Point ndc = project(camera, aspect, p).ndc;
    const float width = aspect * kHeight;
    // Maps -1..1 to the window and flips y. With an aspect of 4/3 the window is 800x600, so (0, 0)
    // lands at (400, 300) and a device y of 1 at row 0.
    return {(ndc[0] + 1.0f) * 0.5f * width, (1.0f - ndc[1]) * 0.5f * kHeight};
}

// Points spread over the sphere's surface.
std::vector<Point> surface(const BoundingSphere& sphere)
{
    std::vector<Point> points;
    const Vector& c = sphere.Centre();
    // Both angles step by 5 degrees: 37 rings of 72 points, 2664 in all. The first and last ring
    // collapse to the poles, so those points repeat, which does no harm to checks of extremes.
    for (int i = 0; i <= 36; ++i) {
        const double polar = M_PI * i / 36.0;
        for (int j = 0; j < 72; ++j) {
            const double azimuth = 2.0 * M_PI * j / 72.0;
            points.push_back({c.X() + float(sphere.Radius() * std::sin(polar) * std::cos(azimuth)),
                              c.Y() + float(sphere.Radius() * std::cos(polar)),
                              c.Z() + float(sphere.Radius() * std::sin(polar) * std::sin(azimuth))});
        }
    }
    return points;
}

Point centreOf(const BoundingSphere& sphere) { return {sphere.Centre().X(), sphere.Centre().Y(), sphere.Centre().Z()}; }

struct FramingCase {
    // Also used as the test's name suffix, so it must be unique within the suite and made of
    // characters GoogleTest accepts there.
    const char* name;
    BoundingSphere sphere;
    float aspect;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

class Framing : public ::testing::TestWithParam<FramingCase> {};

// The whole sphere is in view, inside the depth range, and fills the
// narrower side of the window but for a margin of about a tenth: nothing is
// cut off and nothing is tiny.
TEST_P(Framing, SphereFillsTheViewWithoutLeavingIt)
{
    const FramingCase& c = GetParam();
    OrbitCamera camera;
    camera.Frame(c.sphere, c.aspect);

    const Projected centre = project(camera, c.aspect, centreOf(c.sphere));
    EXPECT_NEAR(centre.ndc[0], 0.0f, 1e-4f);
    EXPECT_NEAR(centre.ndc[1], 0.0f, 1e-4f);

    // Largest distance from the middle of the window in x or y. Depth is left out, because it says
    // nothing about how much of the window is filled.
    float widest = 0.0f;
    for (const Point& p : surface(c.sphere)) {
        const Projected q = project(camera, c.aspect, p);
        // Axis 2 is the depth, so this loop also fails when the near or far plane cuts the sphere.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::fabs(q.ndc[axis]), 1.0f) << "axis " << axis;
        widest = std::max({widest, std::fabs(q.ndc[0]), std::fabs(q.ndc[1])});
    }
    EXPECT_GT(widest, 0.85f);
    EXPECT_LT(widest, 0.95f);
}

// An aspect of 0.5 makes the width the narrower side and 4.0 the height, so a camera that fitted
// just one of them would fail. The radii run from 0.002 to 2500 to catch fixed distances or depth
// planes.
INSTANTIATE_TEST_SUITE_P(
    SpheresAndWindows, Framing,
    ::testing::Values(FramingCase{"UnitAtOriginWide", BoundingSphere(Vector(0, 0, 0), 1.0f), 800.0f / 600.0f},
                      FramingCase{"OffCentreTall", BoundingSphere(Vector(10, -4, 7), 3.0f), 0.5f},
                      FramingCase{"TinySquare", BoundingSphere(Vector(0.001f, 0, 0), 0.002f), 1.0f},
                      FramingCase{"HugeVeryWide", BoundingSphere(Vector(0, 5000, 0), 2500.0f), 4.0f}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

class OrbitCameraTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so sphere and aspect are ready for Frame.
    // GoogleTest builds a new fixture for each test, so no drag carries over.
    OrbitCameraTest() { camera.Frame(sphere, aspect); }

    float eyeDistanceToCentre() const
    {
        // The viewer is the origin of eye space, so the length of the centre's eye position is the
        // distance, whichever way the camera is turned.
        const Point eye = project(camera, aspect, centreOf(sphere)).eye;
        return std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    }

    const BoundingSphere sphere{Vector(1, 2, 3), 2.0f};
    const float aspect = 4.0f / 3.0f;
    OrbitCamera camera;
};

TEST_F(OrbitCameraTest, OrbitTurnsAroundTheCentreWhichStaysPut)
{
    const float distance = eyeDistanceToCentre();
    camera.Orbit(123.0f, -57.0f);
    const Projected centre = project(camera, aspect, centreOf(sphere));
    EXPECT_NEAR(centre.ndc[0], 0.0f, 1e-4f);
    EXPECT_NEAR(centre.ndc[1], 0.0f, 1e-4f);
    EXPECT_NEAR(eyeDistanceToCentre(), distance, 1e-4f);
}

TEST_F(OrbitCameraTest, DragDirectionsTurnTheFrontTheSameWay)
{
    const Point front = {1, 2, 5};  // the centre plus one radius towards the viewer
    const struct {
        const char* name;
        float dx, dy;
        float movesX, movesY;  // sign of the front point's move, in pixels (y down)
    } drags[] = {{"right", 90, 0, 1, 0}, {"left", -90, 0, -1, 0}, {"down", 0, 90, 0, 1}, {"up", 0, -90, 0, -1}};
    // Face on, so that the front is the point nearest the viewer.
    OrbitCamera faceOn = camera;
    // Orbit adds pixels times kDegreesPerPixel to the angles, so dragging by minus the start angle
    // over that factor brings yaw and pitch to zero.
    faceOn.Orbit(-OrbitCamera::kStartYaw / OrbitCamera::kDegreesPerPixel,
                 -OrbitCamera::kStartPitch / OrbitCamera::kDegreesPerPixel);
    for (const auto& drag : drags) {
        // A fresh copy for each drag, so that the moves do not add up.
        OrbitCamera turned = faceOn;
        const auto before = pixel(turned, aspect, front);
        turned.Orbit(drag.dx, drag.dy);
        const auto after = pixel(turned, aspect, front);
        // Each axis is checked in both directions: an expected 0 makes both comparisons false,
        // which demands a move of no more than one pixel. For "right", x must grow by more than a
        // pixel while y stays.
        EXPECT_EQ(after[0] - before[0] > 1.0f, drag.movesX > 0) << drag.name;
        EXPECT_EQ(after[0] - before[0] < -1.0f, drag.movesX < 0) << drag.name;
        EXPECT_EQ(after[1] - before[1] > 1.0f, drag.movesY > 0) << drag.name;
        EXPECT_EQ(after[1] - before[1] < -1.0f, drag.movesY < 0) << drag.name;
    }
}

TEST_F(OrbitCameraTest, OrbitAnglesFollowThePixelsAndPitchStopsAtThePoles)
{
    camera.Orbit(100.0f, 50.0f);
    EXPECT_FLOAT_EQ(camera.Yaw(), OrbitCamera::kStartYaw + 100.0f * OrbitCamera::kDegreesPerPixel);
    EXPECT_FLOAT_EQ(camera.Pitch(), OrbitCamera::kStartPitch + 50.0f * OrbitCamera::kDegreesPerPixel);
    camera.Orbit(0.0f, 10000.0f);
    EXPECT_FLOAT_EQ(camera.Pitch(), OrbitCamera::kMaxPitch);
    // Twice the previous drag, so that it crosses the whole pitch range from the upper stop to the
    // lower one.
    camera.Orbit(0.0f, -20000.0f);
    EXPECT_FLOAT_EQ(camera.Pitch(), -OrbitCamera::kMaxPitch);
    // Turning on and on keeps the yaw in one turn, so it never loses precision.
    for (int i = 0; i < 1000; ++i)
        camera.Orbit(1000.0f, 0.0f);
    EXPECT_LT(std::fabs(camera.Yaw()), 360.0f);
}

TEST_F(OrbitCameraTest, PanMovesTheCentreWithThePointer)
{
    const auto before = pixel(camera, aspect, centreOf(sphere));
    // The window height lets the camera turn pixels into a shift at the centre's depth, so the
    // centre follows the pointer.
    camera.Pan(40.0f, -25.0f, kHeight);
    const auto after = pixel(camera, aspect, centreOf(sphere));
    EXPECT_NEAR(after[0] - before[0], 40.0f, 0.01f);
    EXPECT_NEAR(after[1] - before[1], -25.0f, 0.01f);
    // Orbiting after a pan still turns around the model's centre.
    const float distance = eyeDistanceToCentre();
    // The distance is taken after the pan, not before, because moving the centre sideways can
    // itself change its distance from the eye.
    camera.Orbit(200.0f, 30.0f);
    const auto turned = pixel(camera, aspect, centreOf(sphere));
    EXPECT_NEAR(turned[0], after[0], 0.01f);
    EXPECT_NEAR(turned[1], after[1], 0.01f);
    EXPECT_NEAR(eyeDistanceToCentre(), distance, 1e-4f);
}

TEST_F(OrbitCameraTest, ZoomScalesTheDistanceWithinLimitsAndKeepsTheSphereInDepthRange)
{
    const float framed = camera.Distance();
    camera.Zoom(0.5f);
    EXPECT_FLOAT_EQ(camera.Distance(), framed * 0.5f);
    // Far below the lower limit, so the distance stops at 0.001 radii, here 0.002. The factor 1e9
    // then overshoots the upper limit of 10000 radii, here 20000.
    camera.Zoom(1e-9f);
    EXPECT_FLOAT_EQ(camera.Distance(), 0.001f * sphere.Radius());
    EXPECT_GT(camera.Near(), 0.0f);
    camera.Zoom(1e9f);
    EXPECT_FLOAT_EQ(camera.Distance(), 10000.0f * sphere.Radius());

    // From outside the sphere every surface point lies between the planes.
    for (float distance : {framed, 1.5f * sphere.Radius(), 100.0f * sphere.Radius()}) {
        // Zoom multiplies the current distance, so wanted over current reaches an absolute one.
        // The closest, 1.5 radii, is 3 units from the centre and leaves 1 unit to the nearest
        // surface point.
        camera.Zoom(distance / camera.Distance());
        camera.Orbit(37.0f, 11.0f);
        for (const Point& p : surface(sphere)) {
            const float depth = -project(camera, aspect, p).eye[2];
            EXPECT_GE(depth, camera.Near()) << "distance " << distance;
            EXPECT_LE(depth, camera.Far()) << "distance " << distance;
        }
    }
}

TEST_F(OrbitCameraTest, ResetReturnsToTheFramedView)
{
    // The framed matrix is captured before any move; comparing all 16 elements then shows
    // leftovers of turn, shift or distance alike.
    ViewMatrix framed(1), reset(1);
    camera.LoadModelView(framed);
    camera.Orbit(300.0f, 70.0f);
    camera.Pan(15.0f, 9.0f, kHeight);
    camera.Zoom(3.0f);
    camera.Reset(aspect);
    camera.LoadModelView(reset);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(reset.c_array()[i], framed.c_array()[i]) << "element " << i;
}

// Eye-space direction of a model direction, as the camera turns it.
Point eyeDirection(const OrbitCamera& camera, const Point& d)
{
    ViewMatrix modelview(1);
    camera.LoadModelView(modelview);
    // A fourth component of 0 drops the translation, so just the camera's turn acts on the
    // direction.
    float v[4] = {d[0], d[1], d[2], 0.0f};
    modelview.VecMult(v);
    return {v[0], v[1], v[2]};
}

// A positive eye z means a face is turned towards the viewer. The bound of 0.25 asks for a tilt of
// at least about 14.5 degrees, so that no face is seen almost edge on.
TEST_F(OrbitCameraTest, StartViewIsTurnedAndRaisedAndKeepsTheFraming)
{
    EXPECT_FLOAT_EQ(camera.Yaw(), OrbitCamera::kStartYaw);
    EXPECT_FLOAT_EQ(camera.Pitch(), OrbitCamera::kStartPitch);
    // A box shows its front (+z), its right side (+x) and its top (+y).
    for (const Point& face : {Point{0, 0, 1}, Point{1, 0, 0}, Point{0, 1, 0}})
        EXPECT_GT(eyeDirection(camera, face)[2], 0.25f) << face[0] << " " << face[1] << " " << face[2];
    // Seen from above by the start pitch.
    EXPECT_NEAR(eyeDirection(camera, {0, 1, 0})[2], std::sin(OrbitCamera::kStartPitch * M_PI / 180.0), 1e-5);
}

struct UpCase {
    const char* text;
    Point up;
};

TEST(OrbitCameraUpAxis, TheUpAxisPointsUpOnScreenAndTheOrbitNeverRolls)
{
    const UpCase cases[] = {{"+x", {1, 0, 0}},  {"-x", {-1, 0, 0}}, {"+y", {0, 1, 0}},
                            {"-y", {0, -1, 0}}, {"+z", {0, 0, 1}},  {"-z", {0, 0, -1}}};
    const BoundingSphere sphere(Vector(1, 2, 3), 2.0f);
    const float aspect = 4.0f / 3.0f;
    for (const UpCase& c : cases) {
        UpAxis up;
        ASSERT_TRUE(UpAxis::Parse(c.text, up)) << c.text;
        OrbitCamera camera;
        camera.SetUpAxis(up);
        camera.Frame(sphere, aspect);
        // One unit from the centre along the up axis, which is half the radius and so inside the
        // sphere.
        const Point top = {1 + c.up[0], 2 + c.up[1], 3 + c.up[2]};
        // Drags of every direction, including pitches up to the poles.
        const float drags[][2] = {{0, 0}, {137, 0}, {-411, 0}, {0, 40}, {250, -90}, {-33, 500}};
        // The drags add up on one camera, so each check starts from the angles the previous drag
        // left.
        for (const auto& drag : drags) {
            camera.Orbit(drag[0], drag[1]);
            const auto centre = pixel(camera, aspect, centreOf(sphere));
            const auto above = pixel(camera, aspect, top);
            EXPECT_NEAR(above[0], centre[0], 1e-2f) << c.text << " after a drag of " << drag[0] << ", " << drag[1];
            // Near a pole the up axis points almost along the line of sight and shrinks to a few
            // pixels on screen, so the height check is left out there. The sideways check above
            // still holds.
            if (std::fabs(camera.Pitch()) < 80.0f) {
                EXPECT_LT(above[1], centre[1] - 10.0f) << c.text;
            }
        }
        // A rotation only: lengths and handedness stay.
        const Point x = eyeDirection(camera, {1, 0, 0}), y = eyeDirection(camera, {0, 1, 0}),
                    z = eyeDirection(camera, {0, 0, 1});
        // The cross product of the turned x and y axes must be the turned z axis; a mirrored view
        // would give its opposite.
        const Point xy = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xy[i], z[i], 1e-5f) << c.text;
    }
}

TEST(UpAxisParse, TakesTheSixAxesAndRefusesTheRest)
{
    // A bare letter counts as positive, so "z" reads as "+z". Capitals, doubled signs, trailing
    // characters and an empty text are refused.
    const struct {
        const char* text;
        bool valid;
        const char* name;
    } cases[] = {{"+x", true, "+x"}, {"-x", true, "-x"}, {"+y", true, "+y"}, {"-y", true, "-y"}, {"+z", true, "+z"},
                 {"-z", true, "-z"}, {"z", true, "+z"},  {"", false, ""},    {"+", false, ""},   {"+w", false, ""},
                 {"Y", false, ""},   {"++y", false, ""}, {"+yz", false, ""}, {"y ", false, ""}};
    for (const auto& c : cases) {
        UpAxis axis;
        // Presets a known axis, so the name check below shows that a refused text leaves the
        // caller's value untouched.
        UpAxis::Parse("-x", axis);
        EXPECT_EQ(UpAxis::Parse(c.text, axis), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(axis.Name(), c.valid ? c.name : "-x") << '"' << c.text << '"';
    }
}

}  // namespace

TEST(OrbitCameraStartView, AzimuthElevationAndZoomMoveTheStartAndReset)
{
    const BoundingSphere sphere(Vector(1, 2, 3), 2.0f);
    const float aspect = 4.0f / 3.0f;
    // The reference without a start view; the expected distances are shares of its distance.
    OrbitCamera framed;
    framed.Frame(sphere, aspect);
    const struct {
        float azimuth, elevation, zoom;
        // Yaw falls by the azimuth and pitch rises by the elevation, then stops at kMaxPitch. The
        // start zoom magnifies, so 2 gives a share of 0.5, whereas Zoom(2) would double the
        // distance.
        float yaw, pitch, distanceShare;
    } cases[] = {
        {0, 0, 1, OrbitCamera::kStartYaw, OrbitCamera::kStartPitch, 1.0f},
        // The eye moves right: the model turns left.
        {60, 0, 1, OrbitCamera::kStartYaw - 60, OrbitCamera::kStartPitch, 1.0f},
        {-45, -30, 1, OrbitCamera::kStartYaw + 45, OrbitCamera::kStartPitch - 30, 1.0f},
        {0, 100, 1, OrbitCamera::kStartYaw, OrbitCamera::kMaxPitch, 1.0f},
        {0, -200, 1, OrbitCamera::kStartYaw, -OrbitCamera::kMaxPitch, 1.0f},
        {0, 0, 2, OrbitCamera::kStartYaw, OrbitCamera::kStartPitch, 0.5f},
        {0, 0, 0.25f, OrbitCamera::kStartYaw, OrbitCamera::kStartPitch, 4.0f},
        // Every factor that the options take reaches its distance.
        {0, 0, 100, OrbitCamera::kStartYaw, OrbitCamera::kStartPitch, 0.01f},
        {0, 0, 1000, OrbitCamera::kStartYaw, OrbitCamera::kStartPitch, 0.001f},
        {0, 0, 0.001f, OrbitCamera::kStartYaw, OrbitCamera::kStartPitch, 1000.0f},
    };
    for (const auto& c : cases) {
        OrbitCamera camera;
        camera.SetStartView(c.azimuth, c.elevation, c.zoom);
        camera.Frame(sphere, aspect);
        const std::string name =
            std::to_string(c.azimuth) + " " + std::to_string(c.elevation) + " " + std::to_string(c.zoom);
        EXPECT_FLOAT_EQ(camera.Yaw(), c.yaw) << name;
        EXPECT_FLOAT_EQ(camera.Pitch(), c.pitch) << name;
        // The tolerance scales with the share, as a fixed 1e-5 would be loose for 0.001 and too
        // strict for 1000.
        EXPECT_NEAR(camera.Distance() / framed.Distance(), c.distanceShare, 1e-5 * c.distanceShare) << name;
        // Moves the view away from its start, so that the checks after Reset cannot pass on values
        // that were simply left alone.
        camera.Orbit(100.0f, 30.0f);
        camera.Zoom(3.0f);
        camera.Reset(aspect);
        EXPECT_FLOAT_EQ(camera.Yaw(), c.yaw) << "after a reset: " << name;
        EXPECT_NEAR(camera.Distance() / framed.Distance(), c.distanceShare, 1e-5 * c.distanceShare)
            << "after a reset: " << name;
    }
}
