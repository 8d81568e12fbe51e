// The scene pass's lighting in a real window and context, read back from its
// colour target: the board, given one plain colour, must shade smoothly and take
// the lamp's light over the whole visible board at several moments of the demo
// timeline.
#include "GlWindow.h"

#include "GlobalMatrices.h"
#include "RunFolderCopy.h"
#include "Scene.h"
#include "SceneState.h"
#include "Shell.h"
#include "StdCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const int kWidth = 1280;
const int kHeight = 800;
const PngImage::Rgba kBoardColour = {255, 0, 255, 255};

// Lit by a yellow light, white highlights and a grey ambient term, the
// magenta board keeps red and blue well above green; nothing else in the
// scene does.
bool onBoard(const PngImage::Rgba& p) { return p[0] > p[1] + 40 && p[2] > p[1] + 40; }

int channelStep(const PngImage::Rgba& a, const PngImage::Rgba& b)
{
    int step = 0;
    for (int c = 0; c < 3; ++c)
        step = std::max(step, std::abs(int(a[std::size_t(c)]) - int(b[std::size_t(c)])));
    return step;
}

struct Step {
    int size = 0;
    int x = 0, y = 0;
    long boardPixels = 0;
};

// Largest colour step between neighbouring board pixels, right and up.
Step largestBoardStep(const PngImage& image)
{
    Step largest;
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const PngImage::Rgba here = image.pixel(x, y);
            if (!onBoard(here))
                continue;
            ++largest.boardPixels;
            for (const PngImage::Rgba& next : {image.pixel(x + 1, y), image.pixel(x, y + 1)}) {
                const int step = onBoard(next) ? channelStep(here, next) : 0;
                if (step > largest.size)
                    largest = {step, x, y, largest.boardPixels};
            }
        }
    return largest;
}

// Spread of the red channel over the board's pixels.
int boardRedSpread(const PngImage& image)
{
    int darkest = 255, brightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const PngImage::Rgba p = image.pixel(x, y);
            if (!onBoard(p))
                continue;
            darkest = std::min(darkest, int(p[0]));
            brightest = std::max(brightest, int(p[0]));
        }
    return brightest - darkest;
}

// The scene started in a copy of the run folder whose board texture is one
// plain colour, so that every step in the board's pixels is lighting.
class SceneShadingGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        PngImage board(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                board.setPixel(x, y, kBoardColour);
        board.write(run.path("data/ground.png"));

        ASSERT_TRUE(Shell::InitVideo());
        ASSERT_NE(Shell::OpenWindow({kWidth, kHeight, true, 4}), nullptr);
        scene = std::make_unique<Scene>();
        StdCapture quiet;
        scene->prepare();
        scene->setScreen(kWidth, kHeight);
        ASSERT_TRUE(scene->init());
    }
    void TearDown() override
    {
        scene.reset();
        SDL_Quit();
    }

    // Runs the timeline up to `frame` and draws that frame's scene pass.
    PngImage scenePassAt(int frame)
    {
        for (; drawn < frame; ++drawn) {
            // The demo's elapsed time at 60 frames a second.
            scene->prepare(float(drawn + 1) * 16.7f / 100000.0f);
            scene->advanceFrame();
        }
        scene->drawScenePass();
        glBindTexture(GL_TEXTURE_2D, fbo.texids[0]);
        return GlWindow::boundTexture();
    }

    RunFolderCopy run;
    std::unique_ptr<Scene> scene;
    int drawn = 0;
};

TEST_F(SceneShadingGl, BoardShadesWithoutASeamOverTheTimeline)
{
    for (int frame : {1, 120, 250, 400, 560}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const PngImage image = scenePassAt(frame);
        const Step step = largestBoardStep(image);
        if (step.size > 12)
            image.write((run.original() / ("dofdemo_board_seam_" + std::to_string(frame) + ".png")).string());
        EXPECT_GT(step.boardPixels, long(kWidth) * kHeight / 10) << "the board fills a good part of the view";
        EXPECT_LE(step.size, 12) << "at (" << step.x << ", " << step.y << ") of the target, row 0 at the bottom";
        // The lamp lights the board more near it than far off; a board taken
        // for the inside of the sky gets no lamp light and shades flat.
        EXPECT_GE(boardRedSpread(image), 20) << "the lamp lights the board";
    }
}

}  // namespace
