#include "PixelUnpack.h"

#include <GL/gl.h>

#include <initializer_list>

namespace {

GLint unpackValue(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

// GL starts each row at the first multiple of the alignment at or after the
// end of the previous row's pixels: a pair fits when the pitch is a multiple
// of the alignment and less than one alignment lies between the end of the
// row length's pixels and the pitch. The longest row length within the pitch
// leaves the smallest gap, so when it does not fit no row length does.
PixelUnpack::Layout PixelUnpack::For(int width, int bytesPerPixel, int pitch)
{
    if (width < 0 || bytesPerPixel <= 0 || pitch < width * bytesPerPixel)
        return {false, 1, 0};
    for (int alignment : {8, 4, 2, 1}) {
        if (pitch % alignment != 0)
            continue;
        const int rowLength = pitch / bytesPerPixel;
        if (pitch - rowLength * bytesPerPixel < alignment)
            return {true, alignment, rowLength == width ? 0 : rowLength};
    }
    return {false, 1, 0};
}

PixelUnpack::PixelUnpack(const Layout& layout)
    : m_alignment(unpackValue(GL_UNPACK_ALIGNMENT)), m_rowLength(unpackValue(GL_UNPACK_ROW_LENGTH)),
      m_skipRows(unpackValue(GL_UNPACK_SKIP_ROWS)), m_skipPixels(unpackValue(GL_UNPACK_SKIP_PIXELS))
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, layout.alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, layout.rowLength);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

PixelUnpack::~PixelUnpack()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m_rowLength);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, m_skipRows);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, m_skipPixels);
}
