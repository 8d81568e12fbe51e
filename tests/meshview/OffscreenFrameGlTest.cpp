#include "GlFixture.h"

#include "OffscreenFrame.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using OffscreenFrameGl = GlFixture;

// Clears a width x height rectangle from (x, y), counted from the lower left.
void clearRectangle(int x, int y, int width, int height, float r, float g, float b)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(OffscreenFrameGl, DrawsAtItsOwnSizeAndReadsRowsFromTheTop)
{
    // Wider and taller than the window, and of odd sizes, so that neither
    // the window nor row padding decides the picture.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {3, 5}, {131, 7}, {97, 203}};
    for (const auto& size : sizes) {
        OffscreenFrame frame(size.width, size.height);
        frame.Bind();
        glViewport(0, 0, size.width, size.height);
        clearRectangle(0, 0, size.width, size.height, 1.0f, 0.0f, 0.0f);
        // The lowest row in green, the column on the right in blue.
        clearRectangle(0, 0, size.width, 1, 0.0f, 1.0f, 0.0f);
        clearRectangle(size.width - 1, 1, 1, size.height - 1, 0.0f, 0.0f, 1.0f);
        const std::vector<std::uint8_t> rgb = frame.ReadRgb();
        OffscreenFrame::Unbind();
        ASSERT_EQ(rgb.size(), std::size_t(3 * size.width * size.height));
        auto at = [&](int x, int row) {
            const std::size_t i = 3 * (std::size_t(row) * std::size_t(size.width) + std::size_t(x));
            return std::to_string(rgb[i]) + " " + std::to_string(rgb[i + 1]) + " " + std::to_string(rgb[i + 2]);
        };
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        EXPECT_EQ(at(0, size.height - 1), "0 255 0") << name << ": the last row is the bottom";
        if (size.height > 1) {
            EXPECT_EQ(at(size.width - 1, 0), "0 0 255") << name;
            if (size.width > 1) {
                EXPECT_EQ(at(0, 0), "255 0 0") << name;
            }
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << name;
    }
    // The window's own pixels were not drawn on.
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(OffscreenFrameGl, SizesBeyondTheLimitOrBelowOnePixelAreRefused)
{
    const int largest = OffscreenFrame::Largest();
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    const int windowSide = kSize;
    EXPECT_GE(largest, windowSide);
    EXPECT_LE(largest, renderbuffer);
    const struct {
        int width, height;
    } sizes[] = {{largest + 1, 1}, {1, largest + 1}, {0, 5}, {5, 0}, {-3, 4}};
    for (const auto& size : sizes) {
        try {
            OffscreenFrame frame(size.width, size.height);
            ADD_FAILURE() << size.width << "x" << size.height << " was made";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "a picture of " + std::to_string(size.width) + "x"
                                                 + std::to_string(size.height)
                                                 + " pixels cannot be drawn here: each side must be from 1 to "
                                                 + std::to_string(largest) + " pixels");
        }
    }
    // A side at the limit is drawn.
    OffscreenFrame longest(largest, 1);
    EXPECT_EQ(longest.ReadRgb().size(), std::size_t(3 * largest));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
