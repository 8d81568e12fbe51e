#ifndef CORVALE_SUPPORT_FRAMEREADBACK_H
#define CORVALE_SUPPORT_FRAMEREADBACK_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the current read buffer back in the order pictures store their
// rows. Needs only GL's own header, so that code which does not use GLEW can
// share it.
class FrameReadBack {
public:
    // width x height pixels from the bottom-left corner as 8-bit RGB
    // (channels 3) or RGBA (4), tightly packed, rows from the top (GL hands
    // them over from the bottom).
    static std::vector<std::uint8_t> TopDown(int width, int height, int channels);
    // Turns rows of rowLength values over in place: GL's bottom-first rows
    // top first, and back.
    template <class T>
    static void FlipRows(std::vector<T>& values, std::size_t rowLength);
};

template <class T>
void FrameReadBack::FlipRows(std::vector<T>& values, std::size_t rowLength)
{
    const std::size_t rows = rowLength == 0 ? 0 : values.size() / rowLength;
    for (std::size_t top = 0, bottom = rows - 1; rows > 0 && top < bottom; ++top, --bottom)
        std::swap_ranges(values.begin() + std::ptrdiff_t(top * rowLength),
                         values.begin() + std::ptrdiff_t((top + 1) * rowLength),
                         values.begin() + std::ptrdiff_t(bottom * rowLength));
}

#endif
