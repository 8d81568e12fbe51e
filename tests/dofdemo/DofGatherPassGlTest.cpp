// The half-resolution blur gather in a real context: which texels it writes
// and when it blurs, read back from its texture.
#include "GlTest.h"

#include "DofGatherPass.h"
#include "RenderTarget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const int kWidth = 64;
const int kHeight = 48;
const int kHalfWidth = kWidth / 2;
const int kHalfHeight = kHeight / 2;

using Texels = std::vector<std::uint8_t>;  // RGBA, bottom row first

// A scene image: colour stripes 3 pixels wide, and one encoded circle of
// confusion for every pixel (alpha 128: none; 255: the cap, behind the
// focus plane).
Texels sceneImage(std::uint8_t coc)
{
    Texels rgba(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * kWidth + x) * 4];
            const bool light = (x / 3) % 2 == 0;
            p[0] = light ? 230 : 20;
            p[1] = light ? 200 : 40;
            p[2] = std::uint8_t(4 * y);
            p[3] = coc;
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
        ASSERT_TRUE(gather.init(kWidth, kHeight));
        glGenTextures(1, &scene);
    }

    void upload(const Texels& image)
    {
        RenderTarget::DefineColourTexture(scene, kWidth, kHeight);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    }

    // Fills the gather's texture with one colour, so that texels the gather
    // leaves alone show.
    void fillGathered(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        Texels fill(std::size_t(kHalfWidth) * kHalfHeight * 4);
        for (std::size_t i = 0; i < fill.size(); i += 4) {
            fill[i] = r;
            fill[i + 1] = g;
            fill[i + 2] = b;
            fill[i + 3] = 255;
        }
        glBindTexture(GL_TEXTURE_2D, gather.texture());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kHalfWidth, kHalfHeight, GL_RGBA, GL_UNSIGNED_BYTE, fill.data());
    }

    Texels gathered()
    {
        Texels rgba(std::size_t(kHalfWidth) * kHalfHeight * 4);
        glBindTexture(GL_TEXTURE_2D, gather.texture());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Texels of the gather that differ from the scene pixel each one is
    // centred on (the lower-left pixel of its 2 x 2 block).
    static int differFromTheirCentre(const Texels& gathered, const Texels& image)
    {
        int differing = 0;
        for (int y = 0; y < kHalfHeight; ++y)
            for (int x = 0; x < kHalfWidth; ++x) {
                const std::uint8_t* g = &gathered[(std::size_t(y) * kHalfWidth + x) * 4];
                const std::uint8_t* c = &image[(std::size_t(2 * y) * kWidth + 2 * x) * 4];
                differing += g[0] != c[0] || g[1] != c[1] || g[2] != c[2];
            }
        return differing;
    }

    DofGatherPass gather{"shader/dofgather.vert", "shader/dofgather.frag"};
    GLuint scene = 0;
};

// The scene pass may be drawn as lines; the gather still writes every texel
// (an outline would leave the old ones for the blend to sample) and leaves
// the line mode in force for the quad drawn after it.
TEST_F(DofGatherGl, WritesEveryTexelInWireframeModeAndKeepsTheMode)
{
    const Texels image = sceneImage(128);
    upload(image);
    fillGathered(255, 0, 255);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    gather.draw(scene, 10, true);

    EXPECT_EQ(differFromTheirCentre(gathered(), image), 0);
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    EXPECT_EQ(mode[1], GL_LINE);
    EXPECT_TRUE(GlWindow::errors().empty());
}

// Every pixel at the largest circle of confusion: a positive cap blurs the
// stripes, a cap of 0 or below means no blur, and no tap is gathered.
TEST_F(DofGatherGl, BlursOnlyUnderAPositiveCap)
{
    const Texels image = sceneImage(255);
    upload(image);
    const struct {
        float maxCoC;
        bool blurs;
    } cases[] = {{10, true}, {0, false}, {-10, false}, {-0.1f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxCoC);
        fillGathered(255, 0, 255);
        gather.draw(scene, c.maxCoC, false);
        const int differing = differFromTheirCentre(gathered(), image);
        if (c.blurs)
            EXPECT_GT(differing, kHalfWidth * kHalfHeight / 2);
        else
            EXPECT_EQ(differing, 0);
    }
    EXPECT_TRUE(GlWindow::errors().empty());
}

}  // namespace
