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
    for (std::size_t top = 0, bottom = std::size_t(height) - 1; height > 0 && top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(top * row), pixels.begin() + std::ptrdiff_t((top + 1) * row),
                         pixels.begin() + std::ptrdiff_t(bottom * row));
    return pixels;
}
