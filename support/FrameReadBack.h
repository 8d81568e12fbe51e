#ifndef CORVALE_SUPPORT_FRAMEREADBACK_H
#define CORVALE_SUPPORT_FRAMEREADBACK_H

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
};

#endif
