// The half-resolution blur gather in a real context, fed by the near field's
// reach per tile: which texels it writes, when it blurs, and where the near
// field spreads, read back from its two textures.
#include "GlTest.h"

#include "DofGatherPass.h"
#include "DofNearTiles.h"
#include "RenderTarget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const int kWidth = 64;
const int kHeight = 48;
const int kHalfWidth = kWidth / 2;
const int kHalfHeight = kHeight / 2;
const std::uint8_t kInFocus = 128;
const std::uint8_t kFarthest = 255;  // behind the focus plane, at the cap
const std::uint8_t kNearest = 0;     // in front of it, at the cap

using Texels = std::vector<std::uint8_t>;  // RGBA, bottom row first

// A scene image: colour stripes 3 pixels wide; the encoded circle of
// confusion is `left` in the columns left of `split`, `right` from there on.
Texels sceneImage(std::uint8_t left, std::uint8_t right = 0, int split = kWidth)
{
    Texels rgba(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * kWidth + x) * 4];
            const bool light = (x / 3) % 2 == 0;
            p[0] = light ? 230 : 20;
            p[1] = light ? 200 : 40;
            p[2] = std::uint8_t(4 * y);
            p[3] = x < split ? left : right;
        }
    return rgba;
}

class DofGatherGl : public GlTest {
protected:
    DofGatherGl() : GlTest(kWidth, kHeight) {}

    void SetUp() override
    {
        GlTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(nearTiles.init(kWidth, kHeight));
        ASSERT_TRUE(gather.init(kWidth, kHeight));
        glGenTextures(1, &scene);
    }

    void upload(const Texels& image)
    {
        RenderTarget::DefineColourTexture(scene, kWidth, kHeight);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    }

    // Fills both of the gather's textures with one colour, so that texels
    // the gather leaves alone show.
    void fillGathered(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        Texels fill(std::size_t(kHalfWidth) * kHalfHeight * 4);
        for (std::size_t i = 0; i < fill.size(); i += 4) {
            fill[i] = r;
            fill[i + 1] = g;
            fill[i + 2] = b;
            fill[i + 3] = 255;
        }
        for (GLuint texture : {gather.texture(), gather.nearFieldTexture()}) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kHalfWidth, kHalfHeight, GL_RGBA, GL_UNSIGNED_BYTE, fill.data());
        }
    }

    void draw(float maxCoC)
    {
        nearTiles.draw(scene, maxCoC);
        gather.draw(scene, nearTiles.texture(), maxCoC);
    }

    static Texels read(GLuint texture)
    {
        Texels rgba(std::size_t(kHalfWidth) * kHalfHeight * 4);
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Texels of the own blur that differ in colour from the scene pixel each
    // one is centred on (the lower-left pixel of its 2 x 2 block), or in
    // alpha from that pixel's circle of confusion.
    static int differFromTheirCentre(const Texels& gathered, const Texels& image)
    {
        int differing = 0;
        for (int y = 0; y < kHalfHeight; ++y)
            for (int x = 0; x < kHalfWidth; ++x) {
                const std::uint8_t* g = &gathered[(std::size_t(y) * kHalfWidth + x) * 4];
                const std::uint8_t* c = &image[(std::size_t(2 * y) * kWidth + 2 * x) * 4];
                differing += g[0] != c[0] || g[1] != c[1] || g[2] != c[2] || g[3] != c[3];
            }
        return differing;
    }

    // Coverage of the near field (0 to 1) at the block whose centre is
    // column `x` of the scene image, on its middle row.
    static double nearCoverage(const Texels& nearField, int x)
    {
        return nearField[(std::size_t(kHalfHeight / 2) * kHalfWidth + std::size_t(x / 2)) * 4 + 3] / 255.0;
    }

    DofNearTiles nearTiles{"shader/dofgather.vert", "shader/dofneartile.frag", "shader/dofneardilate.frag"};
    DofGatherPass gather{"shader/dofgather.vert", "shader/dofgather.frag"};
    GLuint scene = 0;
};

// Every pixel at one circle of confusion: a positive cap blurs the stripes,
// a cap of 0 or below means no blur, and no tap is gathered. Every texel of
// both textures is written; with nothing in front of the focus plane the near
// field covers nothing.
TEST_F(DofGatherGl, BlursOnlyUnderAPositiveCap)
{
    const struct {
        std::uint8_t coc;
        float maxCoC;
        bool blurs;
    } cases[] = {{kFarthest, 10, true},     {kFarthest, 0, false}, {kFarthest, -10, false},
                 {kFarthest, -0.1f, false}, {kInFocus, 10, false}, {kNearest, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "coc " << int(c.coc) << ", maxCoC " << c.maxCoC);
        const Texels image = sceneImage(c.coc);
        upload(image);
        fillGathered(255, 0, 255);
        draw(c.maxCoC);
        const int differing = differFromTheirCentre(read(gather.texture()), image);
        if (c.blurs)
            EXPECT_GT(differing, kHalfWidth * kHalfHeight / 2);
        else
            EXPECT_EQ(differing, 0);
        const Texels nearField = read(gather.nearFieldTexture());
        for (int x = 0; x < kWidth; x += 2)
            ASSERT_EQ(nearCoverage(nearField, x), 0) << "column " << x;
    }
    EXPECT_TRUE(GlWindow::errors().empty());
}

// A blurred half in front of the focus plane beside a sharp half: the near
// field spreads over the sharp half as far as its blur reaches (a radius of 5
// pixels under a cap of 10), fading towards the rim, and leaves the blurred
// half itself to the own blur. A blurred half behind the focus plane spreads
// over nothing, and the sharp pixels beyond its reach keep their colour in
// the own blur.
TEST_F(DofGatherGl, OnlyTheNearFieldSpreadsOverSharpPixels)
{
    const int split = 32;
    const float maxCoC = 10;
    for (std::uint8_t blurred : {kNearest, kFarthest}) {
        SCOPED_TRACE(blurred == kNearest ? "in front" : "behind");
        const Texels image = sceneImage(blurred, kInFocus, split);
        upload(image);
        draw(maxCoC);
        const Texels nearField = read(gather.nearFieldTexture());
        if (blurred == kNearest) {
            EXPECT_EQ(nearCoverage(nearField, split - 8), 0) << "inside the blurred half";
            EXPECT_GT(nearCoverage(nearField, split), 0.2) << "just past its outline";
            EXPECT_LT(nearCoverage(nearField, split + 2), nearCoverage(nearField, split)) << "fading outwards";
            EXPECT_EQ(nearCoverage(nearField, split + 8), 0) << "beyond its reach";
        } else {
            for (int x = 0; x < kWidth; x += 2)
                ASSERT_EQ(nearCoverage(nearField, x), 0) << "column " << x;
        }
        // The own blur carries the near field laid over it: compare the
        // sharp pixels beyond its reach.
        const int reached = blurred == kNearest ? split + 8 : split;
        const Texels own = read(gather.texture());
        Texels sharpHalf = image;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < reached; ++x)
                std::copy_n(&own[(std::size_t(y / 2) * kHalfWidth + std::size_t(x / 2)) * 4], 4,
                            &sharpHalf[(std::size_t(y) * kWidth + std::size_t(x)) * 4]);
        EXPECT_EQ(differFromTheirCentre(own, sharpHalf), 0) << "the sharp half keeps its colour";
    }
    EXPECT_TRUE(GlWindow::errors().empty());
}

// The near field's reach per tile is read linearly between tiles: a blur of
// 15 pixels' radius (a cap of 30) that ends at a tile border must still reach
// its full radius into the next tile, where the interpolation leans on the
// tile after it. Twelve pixels past the outline a disc of radius 15 keeps
// about a twentieth of its area over the sharp half.
TEST_F(DofGatherGl, TheNearFieldReachesItsWholeBlurAcrossATileBorder)
{
    const int split = 32;  // a tile border
    upload(sceneImage(kNearest, kInFocus, split));
    draw(30);
    const Texels nearField = read(gather.nearFieldTexture());
    EXPECT_GT(nearCoverage(nearField, split + 12), 0.02);
    EXPECT_EQ(nearCoverage(nearField, split + 18), 0) << "beyond its reach";
    EXPECT_TRUE(GlWindow::errors().empty());
}

// The cap has no bound, but the gather spreads no blur wider than 96 pixels
// across: under larger caps a blurred half at the cap is gathered exactly as
// under a cap of 96 (up to a cap of 200, where the pixels encoded as in
// focus still stay below half a pixel's blur).
TEST_F(DofGatherGl, CapsBeyondTheWidestBlurGatherAsThatBlur)
{
    const int split = 24;
    for (std::uint8_t blurred : {kNearest, kFarthest}) {
        SCOPED_TRACE(blurred == kNearest ? "in front" : "behind");
        upload(sceneImage(blurred, kInFocus, split));
        draw(96);
        const Texels own = read(gather.texture());
        const Texels nearField = read(gather.nearFieldTexture());
        for (float cap : {97.0f, 200.0f}) {
            SCOPED_TRACE(testing::Message() << "cap " << cap);
            draw(cap);
            EXPECT_TRUE(read(gather.texture()) == own);
            EXPECT_TRUE(read(gather.nearFieldTexture()) == nearField);
        }
    }
    EXPECT_TRUE(GlWindow::errors().empty());
}

}  // namespace
