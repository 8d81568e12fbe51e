#ifndef CORVALE_MESHVIEW_VIEWER_TEXTUREBUDGET_H
#define CORVALE_MESHVIEW_VIEWER_TEXTUREBUDGET_H

#include "ImageHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What one model may decode of its images, in pixels, judged from their
// headers before any is decoded. A small file can hold a huge image (one
// colour compresses 16000x16000 pixels into 1 MB), and each pixel costs up
// to 4 bytes decoded, as many again while it is converted, and 4 in
// texture memory. Images are admitted in the order they come while they
// fit; those that do not are left out and listed.
class TextureBudget {
public:
    // 64 Mpixel (2^26 pixels): one 8192x8192 image or four of 4096x4096,
    // 256 MB as RGBA textures.
    static constexpr std::uint64_t kPixels = std::uint64_t(1) << 26;

    explicit TextureBudget(std::uint64_t pixels = kPixels) : m_left(pixels), m_pixels(pixels) {}

    // Whether the image still fits; if it does, its pixels are taken from
    // what is left, otherwise it is listed as left out.
    bool admit(const std::string& file, const ImageHeader& header);
    std::size_t leftOutCount() const { return m_leftOut.size(); }
    // Empty when none was left out; otherwise, for one line, the budget and
    // the images left out with their sizes (the first few named, the rest
    // counted).
    std::string leftOut() const;

private:
    static constexpr std::size_t kNamed = 5;

    std::string budget() const;

    std::uint64_t m_left;
    std::uint64_t m_pixels;
    std::vector<std::string> m_leftOut;  // "file (WxH)"
};

#endif
