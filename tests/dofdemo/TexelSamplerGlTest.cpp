// The texel sampler in a real context: a unit it is bound to reads single
// texels of a linearly filtered texture, and after unbinding the texture's
// own filter applies again.
#include "GlTest.h"
#include "TexelSampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class TexelSamplerGl : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // One black and one white texel, filtered linearly by the texture itself.
        const std::uint8_t texels[] = {0, 0, 0, 255, 255, 255};
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    void TearDown() override
    {
        glDeleteTextures(1, &m_texture);
        GlTest::TearDown();
    }

    // Red of a pixel of a quad that samples the texture on the border of its
    // two texels everywhere.
    int redOfBorderSample()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glBegin(GL_QUADS);
        glTexCoord2f(0.5f, 0.5f);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
        glFinish();
        return GlWindow::readPixels(8, 8, 1, 1)[0];
    }

    GLuint m_texture = 0;
};

TEST_F(TexelSamplerGl, BoundUnitReadsSingleTexelsUntilUnbound)
{
    TexelSampler sampler;
    sampler.init();
    EXPECT_NEAR(redOfBorderSample(), 128, 2);
    sampler.bind(0);
    EXPECT_EQ(redOfBorderSample(), 255);
    sampler.unbind(0);
    EXPECT_NEAR(redOfBorderSample(), 128, 2);
    sampler.release();
    EXPECT_TRUE(GlWindow::errors().empty());
}

}  // namespace
