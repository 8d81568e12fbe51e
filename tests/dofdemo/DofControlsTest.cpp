/*
 * Drives DofControls by key presses, direct field writes and frame steps, and checks the log text,
 * the public fields and the calls a frame makes on its scene. A key press flips a toggle or raises
 * the demo speed; stepValues then moves the values whose toggles are on, downwards unless
 * direction is set. updateFrame does that stepping itself before it hands the results to the
 * scene, here a recorder that turns each call into text. Tests build their own controls, so
 * expected numbers count from the start values.
 */
#include "DofControls.h"
#include "StdCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the scene calls of a frame in order.
struct RecordingScene {
    std::vector<std::string> calls;
    // updateFrame takes this struct although it has no base class, so the method names and
    // parameters here must keep matching the calls updateFrame makes.
    void changeProjection(bool pers, bool ortho)
    {
        calls.push_back(std::string("changeProjection(") + (pers ? "1," : "0,") + (ortho ? "1)" : "0)"));
    }
    void toWireframe(bool wire) { calls.push_back(wire ? "toWireframe(1)" : "toWireframe(0)"); }
    void changeView(float x, float y, float z)
    {
        // std::to_string prints a float with six decimals, so an offset of -0.1f is recorded as
        // -0.100000; the expected strings below depend on that format.
        calls.push_back("changeView(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + ")");
    }
    void changeLensSettings(float f, float z, float m)
    {
        calls.push_back("changeLens(" + std::to_string(f) + "," + std::to_string(z) + "," + std::to_string(m) + ")");
    }
};

std::string pressed(DofControls& controls, SDLKey key)
{
    // The capture has to exist before onKey runs, and it lives for one key only, so the text
    // returned holds no output from earlier presses.
    StdCapture capture;
    controls.onKey(key);
    return capture.out();
}

TEST(DofControls, StartValues)
{
    DofControls c;
    EXPECT_FALSE(c.keyx || c.keyy || c.keyz || c.keyl || c.keyf || c.keym);
    EXPECT_FALSE(c.direction || c.projection || c.wireframe);
    EXPECT_EQ(c.mx, 0);
    EXPECT_EQ(c.my, 0);
    EXPECT_EQ(c.mz, 0);
    EXPECT_FLOAT_EQ(c.newFocalLength, 7.0f);
    EXPECT_FLOAT_EQ(c.newZFocus, 9.0f);
    EXPECT_FLOAT_EQ(c.newMaxCoC, 10.0f);
    EXPECT_FLOAT_EQ(c.newDemoSpeed, 1.0f);
}

TEST(DofControls, EachBoundKeyLogsAndFlipsItsToggle)
{
    const struct {
        SDLKey key;
        const char* line;
        // A pointer to member lets one loop check a different bool of DofControls in each row.
        bool DofControls::*toggle;
    } cases[] = {
        {SDLK_SPACE, "Main: space pressed: change direction\n", &DofControls::direction},
        {SDLK_x, "Main: x pressed: move on the x axis\n", &DofControls::keyx},
        {SDLK_y, "Main: y pressed: move on the y axis\n", &DofControls::keyy},
        {SDLK_z, "Main: z pressed: move on the z axis\n", &DofControls::keyz},
        {SDLK_p, "Main: p pressed: changeProjection\n", &DofControls::projection},
        {SDLK_w, "Main: w pressed: wireframe mode (default: off)\n", &DofControls::wireframe},
        {SDLK_f, "Main: f pressed: new zFocus\n", &DofControls::keyf},
        {SDLK_m, "Main: m pressed: new maxCoC\n", &DofControls::keym},
        {SDLK_l, "Main: l pressed: new focalLength\n", &DofControls::keyl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DofControls controls;
        EXPECT_EQ(pressed(controls, c.key), c.line);
        EXPECT_TRUE(controls.*c.toggle);
        // The second press must log the same line while it turns the toggle off again: the text
        // does not tell which state was reached.
        EXPECT_EQ(pressed(controls, c.key), c.line);
        EXPECT_FALSE(controls.*c.toggle);
    }
}

TEST(DofControls, SwitchShaderKeyOnlyLogs)
{
    DofControls controls;
    RecordingScene before, after;
    DofControls untouched;
    EXPECT_EQ(pressed(controls, SDLK_s), "Main: s pressed: switch shader\n");
    controls.updateFrame(after);
    // A frame from controls that saw no key is the yardstick: equal call lists mean the s key
    // changed nothing the scene receives.
    untouched.updateFrame(before);
    EXPECT_EQ(after.calls, before.calls);
}

TEST(DofControls, UnboundKeysWriteNothing)
{
    for (SDLKey key : {SDLK_a, SDLK_1, SDLK_RETURN, SDLK_LSHIFT}) {
        DofControls controls;
        EXPECT_EQ(pressed(controls, key), "");
        EXPECT_FALSE(controls.keyx || controls.direction || controls.projection);
    }
}

TEST(DofControls, KeyDRaisesTheBaseDemoSpeed)
{
    DofControls controls;
    EXPECT_EQ(pressed(controls, SDLK_d), "Main: d pressed: add 10 ms delay\n");
    // Each press adds 0.1, so two take the speed from 1.0 to 1.2.
    pressed(controls, SDLK_d);
    EXPECT_NEAR(controls.newDemoSpeed, 1.2f, 1e-6f);
}

TEST(DofControls, OffsetStepsFollowTheDirection)
{
    DofControls c;
    c.keyx = true;
    c.keyz = true;
    c.stepValues();
    c.stepValues();
    EXPECT_NEAR(c.mx, -0.2f, 1e-6f);
    EXPECT_EQ(c.my, 0);
    EXPECT_NEAR(c.mz, -0.2f, 1e-6f);
    c.direction = true;
    // With z off, mz must hold at -0.2 while the reversed direction brings mx from -0.2 back to
    // -0.1.
    c.keyz = false;
    c.stepValues();
    EXPECT_NEAR(c.mx, -0.1f, 1e-6f);
    EXPECT_NEAR(c.mz, -0.2f, 1e-6f);
}

TEST(DofControls, LensValuesStopAtTheirBounds)
{
    // Frames stepped from the start values (focal length 7, focus 9).
    const struct {
        bool up;
        int frames;
        float focal;
        float focus;
    } cases[] = {
        {false, 1, 6.9f, 8.9f},   {false, 64, 0.6f, 2.6f},   {false, 65, 0.5f, 2.5f},  {false, 66, 0.5f, 2.4f},
        {false, 200, 0.5f, 0.5f}, {true, 1, 7.1f, 9.1f},     {true, 59, 12.9f, 14.9f}, {true, 60, 13.0f, 15.0f},
        {true, 61, 13.1f, 15.0f}, {true, 200, 15.0f, 15.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.up ? "up " : "down ") << c.frames);
        DofControls controls;
        controls.keyl = true;
        controls.keyf = true;
        controls.direction = c.up;
        for (int i = 0; i < c.frames; ++i)
            controls.stepValues();
        EXPECT_NEAR(controls.newFocalLength, c.focal, 1e-4f);
        EXPECT_NEAR(controls.newZFocus, c.focus, 1e-4f);
    }
}

TEST(DofControls, FocalLengthFallsToTheMinimumThenClimbsToTheMaximum)
{
    DofControls c;
    pressed(c, SDLK_l);
    for (int i = 0; i < 100; ++i)
        c.stepValues();
    // Exact equality, unlike the tolerances above: rounding gathered over many steps must not show
    // once a bound is reached.
    EXPECT_EQ(c.newFocalLength, 0.5f);
    // Only the direction flips here; the l toggle stays on, so the climb starts from 0.5 and needs
    // 145 of the 200 steps.
    pressed(c, SDLK_SPACE);
    for (int i = 0; i < 200; ++i)
        c.stepValues();
    EXPECT_EQ(c.newFocalLength, 15.0f);
}

TEST(DofControls, MaxCocHasNoBound)
{
    DofControls c;
    c.keym = true;
    for (int i = 0; i < 150; ++i)
        c.stepValues();
    // 150 steps of 0.1 take 10 down to -5, straight through zero; the wider tolerance absorbs the
    // rounding of that many additions.
    EXPECT_NEAR(c.newMaxCoC, -5.0f, 1e-3f);
}

TEST(DofControls, FrameCallsDependOnTheToggles)
{
    const std::string pers = "changeProjection(1,0)";
    const std::string orthoCall = "changeProjection(0,1)";
    const struct {
        const char* name;
        // Lambdas without captures convert to this plain function pointer.
        void (*setup)(DofControls&);
        std::vector<std::string> calls;
    } cases[] = {
        {"nothing on", [](DofControls&) {}, {pers, "toWireframe(0)"}},
        {"projection and wireframe",
         [](DofControls& c) { c.projection = c.wireframe = true; },
         {orthoCall, "toWireframe(1)"}},
        {"x on",
         [](DofControls& c) { c.keyx = true; },
         {pers, "toWireframe(0)", "changeView(-0.100000,0.000000,0.000000)"}},
        {"focus on",
         [](DofControls& c) { c.keyf = true; },
         {pers, "toWireframe(0)", "changeView(0.000000,0.000000,0.000000)", "changeLens(7.000000,8.900000,10.000000)"}},
        {"x and l on: the view twice",
         [](DofControls& c) { c.keyx = c.keyl = true; },
         {pers, "toWireframe(0)", "changeView(-0.100000,0.000000,0.000000)", "changeView(-0.100000,0.000000,0.000000)",
          "changeLens(6.900000,9.000000,10.000000)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DofControls controls;
        c.setup(controls);
        RecordingScene scene;
        controls.updateFrame(scene);
        EXPECT_EQ(scene.calls, c.calls);
    }
}

TEST(DofControls, ResizeGoesToTheGivenAction)
{
    int width = 0, height = 0;
    // The lambda writes to width and height by reference, so they are declared before the controls
    // that hold it.
    DofControls controls([&](int w, int h) {
        width = w;
        height = h;
    });
    controls.onResize(800, 600);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

}  // namespace
