// The whole depth-of-field pass in a real context, fed a scene image made
// by hand (colour, encoded circle of confusion in alpha) and read back from
// the window: in-focus objects against a blurred background.
#include "GlTest.h"

#include "DofBlendPass.h"
#include "RenderTarget.h"
#include "Shaderprogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

const int kWidth = 160;
const int kHeight = 96;
const float kMaxCoC = 16;
const std::uint8_t kInFocus = 128;
const std::uint8_t kBackground[3] = {188, 193, 195};
const std::uint8_t kObject[3] = {120, 90, 60};

// Pixels from x0 to x1 and from y0 to y1, bounds included, rows from the
// bottom.
struct Square {
    int x0, y0, x1, y1;
    // Chebyshev distance in pixels from the square (0 inside it).
    int distance(int x, int y) const
    {
        const int dx = std::max({x0 - x, x - x1, 0});
        const int dy = std::max({y0 - y, y - y1, 0});
        return std::max(dx, dy);
    }
};

// The half-resolution blur gathers each 2 x 2 block around its lower-left
// (even) pixel. The sides of the first square have the background's odd
// column and row beside them on the left and at the bottom, the second's on
// the right and at the top, so every side meets both kinds of block.
const Square kSquares[] = {{40, 20, 69, 49}, {91, 41, 120, 70}};

using Texels = std::vector<std::uint8_t>;  // RGBA, bottom row first

// In-focus squares of one colour on a background of another, blurred by
// `backgroundCoC` (encoded).
Texels sceneImage(std::uint8_t backgroundCoC)
{
    Texels rgba(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = kSquares[0].distance(x, y) == 0 || kSquares[1].distance(x, y) == 0;
            std::uint8_t* p = &rgba[(std::size_t(y) * kWidth + x) * 4];
            std::copy_n(inside ? kObject : kBackground, 3, p);
            p[3] = inside ? kInFocus : backgroundCoC;
        }
    return rgba;
}

// A background pixel beside one side of a square, not at a corner.
bool besideASide(int x, int y)
{
    for (const Square& s : kSquares) {
        const bool besideColumns = x >= s.x0 && x <= s.x1 && (y == s.y0 - 1 || y == s.y1 + 1);
        const bool besideRows = y >= s.y0 && y <= s.y1 && (x == s.x0 - 1 || x == s.x1 + 1);
        if (besideColumns || besideRows)
            return true;
    }
    return false;
}

// Encoded circle of confusion of a blur `pixels` across behind the focus
// plane.
std::uint8_t encodedBehind(float pixels) { return std::uint8_t(std::lround((pixels / kMaxCoC * 0.5 + 0.5) * 255)); }

class DofBlendPassGl : public GlTest {
protected:
    DofBlendPassGl() : GlTest(kWidth, kHeight) {}

    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(program.initialize());
        ASSERT_TRUE(RenderTarget::Create(&target, kWidth, kHeight));
        ASSERT_TRUE(pass.init(&program, kWidth, kHeight));
    }

    void TearDown() override
    {
        pass.release();
        RenderTarget::Delete(&target);
        program.unload();
        GlTest::TearDown();
    }

    // Both scene targets hold the image, as the scene pass writes them.
    Texels blend(const Texels& image)
    {
        for (GLuint texture : target.texids) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        }
        pass.draw(target, kMaxCoC, false);
        glReadBuffer(GL_BACK);
        return GlWindow::readPixels(0, 0, kWidth, kHeight);
    }

    Shaderprogram program{"shader/secondshader.vert", "shader/secondshader.frag"};
    FBO target{};
    DofBlendPass pass{"shader/"};
};

// Beside an in-focus object a thin lens shows a uniform background as it is,
// but for the part of the pixel's square that the object's sharp outline
// covers: on average an eighth of the square of a pixel beside the outline,
// the share the blend's pixel filter gives a side neighbour. The background
// pixels around both squares must take no more of the object than that
// (within 3 levels), and every pixel beside a side the same share (within 3
// levels), whichever block of the half-resolution blur the side falls in: a
// share that came and went with the block would flicker as the outline moves.
// From the least blur at which the blend shows the blur over the sharp pixel
// (2 pixels across, as near to it as the 8-bit encoding comes) to the cap.
TEST_F(DofBlendPassGl, TheBackgroundBesideAnInFocusObjectTakesOnlyItsPixelsShare)
{
    for (float blur : {2.5f, 4.0f, 10.0f, 16.0f}) {
        SCOPED_TRACE(testing::Message() << "background blurred " << blur << " pixels across");
        const Texels frame = blend(sceneImage(encodedBehind(blur)));
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << "channel " << c);
            const int share = std::abs(int(kObject[c]) - int(kBackground[c])) / 8;
            int farthest = 0, farthestX = 0, farthestY = 0;
            int besideLeast = 255, besideMost = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const int away = std::min(kSquares[0].distance(x, y), kSquares[1].distance(x, y));
                    if (away < 1 || away > 2)
                        continue;
                    const int value = frame[(std::size_t(y) * kWidth + x) * 4 + c];
                    const int apart = std::abs(value - int(kBackground[c]));
                    if (apart > farthest) {
                        farthest = apart;
                        farthestX = x;
                        farthestY = y;
                    }
                    if (besideASide(x, y)) {
                        besideLeast = std::min(besideLeast, value);
                        besideMost = std::max(besideMost, value);
                    }
                }
            EXPECT_LE(farthest, share + 3) << "at (" << farthestX << ", " << farthestY << "), row 0 at the bottom";
            EXPECT_LE(besideMost - besideLeast, 3) << "beside the sides";
        }
    }
    EXPECT_TRUE(GlWindow::errors().empty());
}

}  // namespace
