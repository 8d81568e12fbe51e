/*
 * Reads pixels with glReadPixels, unpadded because the pack alignment is set to 1, then turns the
 * rows over in place to start at the top.
 */
#include "FrameReadBack.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>

std::vector<std::uint8_t> FrameReadBack::TopDown(int width, int height, int channels)
{
    const std::size_t row = std::size_t(channels) * std::size_t(width);
    std::vector<std::uint8_t> pixels(row * std::size_t(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    FlipRows(pixels, row);
    return pixels;
}
