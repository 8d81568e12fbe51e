#include "GlTest.h"
#include "PixelUnpack.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Where GL starts the next row: after the row length's pixels (the width's
// when it is 0), rounded up to the alignment.
int rowStride(const PixelUnpack::Layout& layout, int width, int bytesPerPixel)
{
    const int bytes = (layout.rowLength ? layout.rowLength : width) * bytesPerPixel;
    return (bytes + layout.alignment - 1) / layout.alignment * layout.alignment;
}

// Tries every alignment GL offers with every row length from the width up.
bool someLayoutFits(int width, int bytesPerPixel, int pitch)
{
    for (int alignment : {1, 2, 4, 8})
        for (int rowLength = width; rowLength * bytesPerPixel <= pitch; ++rowLength)
            if (rowStride({true, alignment, rowLength}, width, bytesPerPixel) == pitch)
                return true;
    return false;
}

// SDL pads rows to four bytes; surfaces made from the caller's memory may
// have any pitch.
TEST(PixelUnpackLayout, FitsExactlyTheRowsThatSomeLayoutSteps)
{
    for (int bytesPerPixel : {1, 2, 3, 4})
        for (int width = 0; width <= 17; ++width)
            for (int pitch = width * bytesPerPixel - 2; pitch <= width * bytesPerPixel + 13; ++pitch) {
                SCOPED_TRACE(::testing::Message() << bytesPerPixel << " bytes, width " << width << ", pitch " << pitch);
                const PixelUnpack::Layout layout = PixelUnpack::For(width, bytesPerPixel, pitch);
                ASSERT_EQ(layout.fits, pitch >= 0 && someLayoutFits(width, bytesPerPixel, pitch));
                if (layout.fits) {
                    EXPECT_EQ(rowStride(layout, width, bytesPerPixel), pitch);
                    EXPECT_TRUE(layout.rowLength == 0 || layout.rowLength >= width);
                }
            }
    EXPECT_TRUE(PixelUnpack::For(5, 3, 16).fits);
    EXPECT_FALSE(PixelUnpack::For(5, 3, 17).fits);
    EXPECT_FALSE(PixelUnpack::For(5, 0, 16).fits);
}

class PixelUnpackState : public GlTest {};

TEST_F(PixelUnpackState, SetsTheLayoutForItsLifetimeAndRestoresTheCallersState)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    {
        const PixelUnpack rows(PixelUnpack::For(5, 3, 24));
        EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_ALIGNMENT), 8);
        EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_ROW_LENGTH), 8);
        EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_SKIP_ROWS), 0);
        EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_SKIP_PIXELS), 0);
    }
    EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_ALIGNMENT), 2);
    EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_ROW_LENGTH), 7);
    EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_SKIP_ROWS), 1);
    EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_SKIP_PIXELS), 3);
    EXPECT_TRUE(GlWindow::errors().empty());
}

}  // namespace
