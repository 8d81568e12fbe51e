#ifndef CORVALE_TESTS_SUPPORT_UPLOADCASE_H
#define CORVALE_TESTS_SUPPORT_UPLOADCASE_H

#include "PngImage.h"

#include <ostream>
#include <string>
#include <vector>

// One texture upload made while the caller has left some unpack alignment
// set: an RGB or RGBA image whose width makes rows that the alignment pads
// differently from the four bytes of SDL's surfaces (or not at all).
struct UploadCase {
    int alignment;
    int channels;  // 3 (RGB) or 4 (RGBA)
    int width;

    // Alignments 1, 2, 4 and 8 with odd and even widths, RGB and RGBA.
    static std::vector<UploadCase> all();

    // A distinct colour per pixel, three rows; opaque for RGB, alpha varying
    // (never 0) for RGBA.
    PngImage image() const;
    // image() as an 8-bit PNG file of `channels` channels.
    void writePng(const std::string& path) const;
};

std::ostream& operator<<(std::ostream& out, const UploadCase& c);

#endif
