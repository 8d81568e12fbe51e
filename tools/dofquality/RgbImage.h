#ifndef CORVALE_TOOLS_DOFQUALITY_RGBIMAGE_H
#define CORVALE_TOOLS_DOFQUALITY_RGBIMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGB pixels, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::size_t pixels() const { return std::size_t(width) * std::size_t(height); }
};

// Throws std::runtime_error when the file cannot be written.
void writePng(const RgbImage& image, const std::string& path);

#endif
