// Opening the window on the real display.
#include "Shell.h"
#include "StdCapture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShellWindow : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so SDL_Quit follows a
    // failed start too.
    void SetUp() override { ASSERT_TRUE(Shell::InitVideo()); }
    void TearDown() override { SDL_Quit(); }
};

// The display has no visual with that many samples: SDL_SetVideoMode fails
// and the shell asks again without multisampling.
struct MultisampleCase {
    int samples;
    std::vector<std::string> out;
};

TEST_F(ShellWindow, MultisampleRequestWithoutSuchVisualStillGetsAWindow)
{
    const MultisampleCase cases[] = {
        {16, {"Main: No window with 16 samples per pixel, trying again without multisampling"}},
        {4, {}},
        {0, {}},
    };
    for (const MultisampleCase& c : cases) {
        SCOPED_TRACE(c.samples);
        // Made anew for each case and before the window opens, so the lines compared below come
        // from this one call.
        StdCapture capture;
        SDL_Surface* screen = Shell::OpenWindow({640, 400, true, c.samples});
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(capture.outLines(), c.out);
        EXPECT_EQ(capture.err(), "");
        EXPECT_EQ(screen->w, 640);
        EXPECT_EQ(screen->h, 400);
        EXPECT_NE(screen->flags & SDL_OPENGL, 0u);
        EXPECT_NE(glGetString(GL_VERSION), nullptr);
        // SDL owns both strings, so the test reads them and frees nothing.
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        EXPECT_STREQ(title, "Corvale v0.2");
        EXPECT_STREQ(icon, "Corvale v0.2");
    }
}

TEST_F(ShellWindow, SixteenSamplesFallBackToASingleSampledContext)
{
    ASSERT_NE(Shell::OpenWindow({320, 200, true, 16}), nullptr);
    // Minus one can't be a real count, so a query that writes nothing fails the check instead of
    // passing as 0.
    int buffers = -1;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    EXPECT_EQ(buffers, 0);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    // No buffer swap is needed: by default glReadPixels reads the same colour buffer that glClear
    // has just filled.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
}

}  // namespace
