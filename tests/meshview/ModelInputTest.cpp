/*
 * Sends SDL events through Shell::HandleEvent into a ModelInput and checks what comes out: the
 * camera of its scene, the printed lines, the requests for a redraw or another model, and the
 * grabbing of the pointer. Requests wait inside the input until takeRedraw or takeStep fetches
 * them, and fetching clears them. The order of the checks therefore matters: a request left
 * unfetched would satisfy a later check that was meant for another event.
 */
#include "ModelInput.h"
#include "ModelScene.h"
#include "Shell.h"
#include "StdCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The bindings through the shared event drain, on a scene that is never
// initialised: the camera needs no GL context.
class ModelInputTest : public ::testing::Test {
protected:
    ModelInputTest()
    {
        // Framing gives the camera a known distance, which the zoom tests use as their starting
        // value.
        scene.camera().Frame(BoundingSphere(Vector(0, 0, 0), 1.0f), 1.0f);
        framedDistance = scene.camera().Distance();
        input.takeRedraw();  // the first frame
    }

    Lines handle(const SDL_Event& event)
    {
        bool done = false;
        StdCapture capture;
        Shell::HandleEvent(event, input, nullptr, done);
        EXPECT_FALSE(done);
        return capture.outLines();
    }

    // The held buttons come as a bit mask in the motion event itself, so callers pass
    // SDL_BUTTON(...) and need not send a press first. button() below takes the plain button
    // number instead.
    void motion(int dx, int dy, Uint8 buttons)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.xrel = Sint16(dx);
        event.motion.yrel = Sint16(dy);
        event.motion.state = buttons;
        handle(event);
    }

    void button(Uint8 which, Uint8 type = SDL_MOUSEBUTTONDOWN)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        handle(event);
    }

    Lines key(SDLKey sym)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        return handle(event);
    }

    // The matrix is stored column by column, so element 12 is the x part of its translation, the
    // one that a sideways pan changes.
    float panX()
    {
        ViewMatrix modelview(1);
        scene.camera().LoadModelView(modelview);
        return modelview.c_array()[12];
    }

    ModelScene scene{"unused"};
    // Declared before input, whose callback appends to it: true for a grab, false for a release.
    std::vector<bool> grabs;
    ModelInput input{scene, nullptr, [this](bool grab) { grabs.push_back(grab); }};
    float framedDistance = 0.0f;
};

TEST_F(ModelInputTest, EachDragMovesTheCameraItsWayAndAsksForAFrame)
{
    const OrbitCamera& camera = scene.camera();
    motion(10, 5, 0);
    EXPECT_FALSE(input.takeRedraw()) << "a move without buttons changes nothing";

    motion(10, 5, SDL_BUTTON(SDL_BUTTON_LEFT));
    EXPECT_FLOAT_EQ(camera.Yaw(), OrbitCamera::kStartYaw + 10 * OrbitCamera::kDegreesPerPixel);
    EXPECT_FLOAT_EQ(camera.Pitch(), OrbitCamera::kStartPitch + 5 * OrbitCamera::kDegreesPerPixel);
    EXPECT_TRUE(input.takeRedraw());
    // The first call fetched the request, so the second finds none.
    EXPECT_FALSE(input.takeRedraw());

    motion(0, 20, SDL_BUTTON(SDL_BUTTON_RIGHT));
    // Zooming multiplies the distance, so two drags of 10 pixels end where one of 20 does.
    EXPECT_NEAR(camera.Distance(), framedDistance * std::exp(20 * ModelInput::kZoomPerPixel), 1e-4f);
    EXPECT_TRUE(input.takeRedraw());

    // Taken after the orbit and the zoom, so that the comparison sees the pan alone.
    const float before = panX();
    motion(30, 0, SDL_BUTTON(SDL_BUTTON_MIDDLE));
    EXPECT_GT(panX(), before);
    EXPECT_TRUE(input.takeRedraw());
    EXPECT_FLOAT_EQ(camera.Yaw(), OrbitCamera::kStartYaw + 10 * OrbitCamera::kDegreesPerPixel)
        << "only the left button orbits";
}

TEST_F(ModelInputTest, WheelZoomsInAndOutByOneStepPerNotch)
{
    button(SDL_BUTTON_WHEELUP);
    EXPECT_NEAR(scene.camera().Distance(), framedDistance / ModelInput::kWheelStep, 1e-5f);
    EXPECT_TRUE(input.takeRedraw());
    // One notch in and two out leave one step out: the distance is divided by kWheelStep once and
    // multiplied by it twice.
    button(SDL_BUTTON_WHEELDOWN);
    button(SDL_BUTTON_WHEELDOWN);
    EXPECT_NEAR(scene.camera().Distance(), framedDistance * ModelInput::kWheelStep, 1e-5f);
    // Releases of the wheel buttons and clicks of the others do not zoom.
    button(SDL_BUTTON_WHEELUP, SDL_MOUSEBUTTONUP);
    button(SDL_BUTTON_LEFT);
    EXPECT_NEAR(scene.camera().Distance(), framedDistance * ModelInput::kWheelStep, 1e-5f);
}

TEST_F(ModelInputTest, KeysToggleWireframeAndResetTheView)
{
    EXPECT_EQ(key(SDLK_w), Lines{"Main: w pressed: wireframe on"});
    EXPECT_TRUE(input.takeRedraw());
    EXPECT_EQ(key(SDLK_w), Lines{"Main: w pressed: wireframe off"});

    // Yaw, pitch and distance are all moved away first, so that the reset has something to undo.
    // The redraw these moves asked for is fetched, so that the one found afterwards comes from the
    // reset.
    motion(50, 40, SDL_BUTTON(SDL_BUTTON_LEFT));
    button(SDL_BUTTON_WHEELUP);
    input.takeRedraw();
    EXPECT_EQ(key(SDLK_r), Lines{"Main: r pressed: view reset"});
    EXPECT_TRUE(input.takeRedraw());
    EXPECT_EQ(scene.camera().Yaw(), OrbitCamera::kStartYaw);
    EXPECT_EQ(scene.camera().Pitch(), OrbitCamera::kStartPitch);
    EXPECT_FLOAT_EQ(scene.camera().Distance(), framedDistance);

    // A key without a binding here prints nothing and asks for no frame.
    EXPECT_EQ(key(SDLK_x), Lines{});
    EXPECT_FALSE(input.takeRedraw());
}

TEST_F(ModelInputTest, HeldDragButtonsMeanMovingAndLettingGoAsksForAFullFrame)
{
    EXPECT_FALSE(input.moving());
    button(SDL_BUTTON_LEFT);
    button(SDL_BUTTON_RIGHT);
    EXPECT_TRUE(input.moving());
    button(SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
    EXPECT_TRUE(input.moving());
    // Fetches what the events so far asked for, so that the redraw seen after the last release can
    // only come from that release.
    EXPECT_TRUE(input.takeRedraw());
    button(SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONUP);
    EXPECT_FALSE(input.moving());
    EXPECT_TRUE(input.takeRedraw());
    // The wheel is no drag.
    button(SDL_BUTTON_WHEELUP);
    EXPECT_FALSE(input.moving());
}

TEST_F(ModelInputTest, ExposeAsksForAFrame)
{
    SDL_Event event{};
    event.type = SDL_VIDEOEXPOSE;
    handle(event);
    EXPECT_TRUE(input.takeRedraw());
}

TEST_F(ModelInputTest, ArrowsAskForTheNextAndPreviousModel)
{
    EXPECT_EQ(input.takeStep(), 0);
    EXPECT_EQ(key(SDLK_RIGHT), Lines{});
    // A step is handed out once; with none waiting, takeStep returns 0.
    EXPECT_EQ(input.takeStep(), 1);
    EXPECT_EQ(input.takeStep(), 0);
    key(SDLK_LEFT);
    EXPECT_EQ(input.takeStep(), -1);
    // Every press is a step of its own, in the order pressed.
    for (SDLKey arrow : {SDLK_RIGHT, SDLK_RIGHT, SDLK_LEFT, SDLK_RIGHT})
        key(arrow);
    // The four presses are queued, not added up: a sum would give a single 2 and lose the order.
    EXPECT_TRUE(input.stepsWaiting());
    for (int step : {1, 1, -1, 1})
        EXPECT_EQ(input.takeStep(), step);
    EXPECT_FALSE(input.stepsWaiting());
    EXPECT_EQ(input.takeStep(), 0);

    ModelScene next("unused");
    next.camera().Frame(BoundingSphere(Vector(0, 0, 0), 1.0f), 1.0f);
    // Clears older requests, so that the next check shows that changing the scene asks for a frame
    // by itself.
    input.takeRedraw();
    input.setScene(next);
    EXPECT_TRUE(input.takeRedraw());
    motion(10, 0, SDL_BUTTON(SDL_BUTTON_LEFT));
    EXPECT_FLOAT_EQ(next.camera().Yaw(), OrbitCamera::kStartYaw + 10 * OrbitCamera::kDegreesPerPixel);
    EXPECT_FLOAT_EQ(scene.camera().Yaw(), OrbitCamera::kStartYaw) << "the earlier scene is no longer steered";
}

// What may cut a frame of a large model short.
TEST(ModelInputEvents, ArrowsAskToStepAndEscapeQAndTheCloseRequestToQuit)
{
    const struct {
        Uint8 type;
        SDLKey key;
        bool steps, quits;
    } cases[] = {
        {SDL_KEYDOWN, SDLK_RIGHT, true, false}, {SDL_KEYDOWN, SDLK_LEFT, true, false},
        {SDL_KEYUP, SDLK_RIGHT, false, false},  {SDL_KEYDOWN, SDLK_ESCAPE, false, true},
        {SDL_KEYDOWN, SDLK_q, false, true},     {SDL_KEYUP, SDLK_q, false, false},
        {SDL_QUIT, SDLK_UNKNOWN, false, true},  {SDL_KEYDOWN, SDLK_w, false, false},
        {SDL_KEYDOWN, SDLK_UP, false, false},   {SDL_MOUSEMOTION, SDLK_UNKNOWN, false, false},
    };
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = c.type;
        // SDL_Event is a union, so the key is written only for keyboard events; in the others it
        // would overlay their own fields.
        if (c.type == SDL_KEYDOWN || c.type == SDL_KEYUP)
            event.key.keysym.sym = c.key;
        EXPECT_EQ(ModelInput::AsksToStep(event), c.steps) << int(c.type) << " " << c.key;
        EXPECT_EQ(Shell::AsksToQuit(event), c.quits) << int(c.type) << " " << c.key;
    }
}

TEST_F(ModelInputTest, HPrintsEveryControlAndPlusMinusSayTheyAreForPoints)
{
    const Lines controls = key(SDLK_h);
    std::string text;
    for (const std::string& line : controls)
        text += line + "\n";
    // The captured lines have lost their line ends, which the loop puts back after each one, so
    // the text of Controls() has to end with a newline too.
    EXPECT_EQ(text, ModelInput::Controls());
    for (const char* control : {"left drag", "right drag", "wheel", "middle drag", "w ", "r ", "+ and -", "Right",
                                "Left", "h ", "Escape", "q"})
        EXPECT_NE(text.find(control), std::string::npos) << control;
    // This scene has no point cloud.
    for (SDLKey plus : {SDLK_PLUS, SDLK_EQUALS, SDLK_KP_PLUS})
        EXPECT_EQ(key(plus), Lines{"Main: + pressed: this model has faces; + and - size the points of point clouds"});
    for (SDLKey minus : {SDLK_MINUS, SDLK_KP_MINUS})
        EXPECT_EQ(key(minus), Lines{"Main: - pressed: this model has faces; + and - size the points of point clouds"});
    // None of these keys changed the picture, and the request for the first frame was fetched in
    // the constructor.
    EXPECT_FALSE(input.takeRedraw());
}

TEST_F(ModelInputTest, ThePointerIsGrabbedFromTheFirstDragButtonToTheLastRelease)
{
    button(SDL_BUTTON_WHEELUP);
    EXPECT_TRUE(grabs.empty()) << "the wheel is no drag";
    button(SDL_BUTTON_LEFT);
    button(SDL_BUTTON_RIGHT);
    button(SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
    // A single entry: the second button did not grab again, and releasing the first did not let go
    // while the second was still held.
    EXPECT_EQ(grabs, std::vector<bool>{true});
    button(SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(grabs, (std::vector<bool>{true, false}));
    button(SDL_BUTTON_MIDDLE);
    button(SDL_BUTTON_MIDDLE, SDL_MOUSEBUTTONUP);
    // A new drag after a full release starts a new pair of grab and release.
    EXPECT_EQ(grabs, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
