/*
 * Checks the scene's plain state without a window or context: what construction prints and sets,
 * how setters store values, and how time moves the camera and the light. Each test builds its own
 * Scene, but values such as DEMO_SPEED, LIGHT_SPEED and _cam are globals that outlive it. A test
 * that changes them therefore has to allow for what others see.
 */
#include "Scene.h"
#include "SceneState.h"
#include "StdCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SceneWithoutGl, ConstructionNamesTheShaderFilesAndSetsTheStartValues)
{
    // Must exist before the scene, because the constructor itself prints these lines.
    StdCapture capture;
    auto scene = std::make_unique<Scene>();
    const std::vector<std::string> expected = {
        "____ Scene: Load vertex shader: shader/firstshader.vert",
        "____ Scene: Load fragment shader: shader/firstshader.frag",
        "____ Scene: Load vertex shader: shader/secondshader.vert",
        "____ Scene: Load fragment shader: shader/secondshader.frag",
    };
    EXPECT_EQ(capture.outLines(), expected);
    EXPECT_NE(firstshader, nullptr);
    EXPECT_NE(secondshader, nullptr);
    EXPECT_EQ(scene->windowWidth(), 0);
    EXPECT_EQ(scene->windowHeight(), 0);
    EXPECT_EQ(scene->focalLength(), 4.0f);
    EXPECT_EQ(scene->focusDistance(), 15.0f);
    EXPECT_EQ(scene->maxCircleOfConfusion(), 10.0f);
    EXPECT_TRUE(scene->perspective());
    EXPECT_FALSE(scene->orthographic());
    EXPECT_FALSE(scene->wireframe());
    EXPECT_TRUE(DEMO_MODE);
    EXPECT_EQ(DEMO_SPEED, 1.0f);
    EXPECT_EQ(LIGHT_SPEED, 0.5f);
    EXPECT_EQ(buffers[0], GLenum(GL_COLOR_ATTACHMENT0_EXT));
    EXPECT_EQ(buffers[1], GLenum(GL_COLOR_ATTACHMENT1_EXT));
}

TEST(SceneWithoutGl, ProjectionChoice)
{
    const struct {
        bool pers, ortho;
        bool wantPers, wantOrtho;
    } cases[] = {
        {true, false, true, false}, {false, true, false, true}, {true, true, false, true},  // orthographic wins
    };
    // A fresh scene per case, so no choice carries over from the one before.
    for (const auto& c : cases) {
        Scene scene;
        scene.changeProjection(c.pers, c.ortho);
        EXPECT_EQ(scene.perspective(), c.wantPers);
        EXPECT_EQ(scene.orthographic(), c.wantOrtho);
        // Neither changes nothing.
        scene.changeProjection(false, false);
        EXPECT_EQ(scene.perspective(), c.wantPers);
        EXPECT_EQ(scene.orthographic(), c.wantOrtho);
    }
}

TEST(SceneWithoutGl, SettersStoreTheirValues)
{
    Scene scene;
    scene.setScreen(1280, 800);
    scene.changeLensSettings(6, 7, 8);
    scene.toWireframe(true);
    scene.setDemoSpeed(2.5f);
    EXPECT_EQ(scene.windowWidth(), 1280);
    EXPECT_EQ(scene.windowHeight(), 800);
    EXPECT_EQ(scene.focalLength(), 6.0f);
    EXPECT_EQ(scene.focusDistance(), 7.0f);
    EXPECT_EQ(scene.maxCircleOfConfusion(), 8.0f);
    EXPECT_TRUE(scene.wireframe());
    EXPECT_EQ(DEMO_SPEED, 2.5f);
}

TEST(SceneWithoutGl, PrepareSumsTimeAndSwingsTheLight)
{
    Scene scene;
    // The camera time is global and may not start at 0, so only the difference is compared.
    const float before = _cam;
    // With speed 1 the light moves by the time passed in: 4 + 4 = 8. The last line puts back 0.5,
    // the start value expected above.
    LIGHT_SPEED = 1.0f;
    scene.prepare(4.0f);
    scene.prepare(4.0f);
    EXPECT_FLOAT_EQ(_cam - before, 8.0f);
    EXPECT_FLOAT_EQ(scene.lightZ(), 8.0f);
    scene.prepare(4.0f);  // 12: past the bound by one step
    EXPECT_FLOAT_EQ(scene.lightZ(), 12.0f);
    scene.prepare(4.0f);  // turns
    // The direction flips only after the bound was passed, so the light goes 8, 12 and back to 8.
    EXPECT_FLOAT_EQ(scene.lightZ(), 8.0f);
    LIGHT_SPEED = 0.5f;
}

}  // namespace
