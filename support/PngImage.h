#ifndef CORVALE_SUPPORT_PNGIMAGE_H
#define CORVALE_SUPPORT_PNGIMAGE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGBA image, rows top to bottom, read from and written to PNG files.
class PngImage {
public:
    using Rgba = std::array<std::uint8_t, 4>;

    PngImage() = default;
    PngImage(int width, int height);
    PngImage(int width, int height, std::vector<std::uint8_t> rgba);

    // Any PNG colour type and depth is expanded to 8-bit RGBA. Throws
    // std::runtime_error when the file cannot be read or decoded.
    static PngImage read(const std::string& path);
    // The same with libpng's plain transforms and no colour management:
    // palette and grey expanded to RGB, tRNS made alpha, 16-bit samples cut
    // to their high byte, interlacing undone; no alpha means opaque.
    static PngImage decode(const std::string& path);
    // Throws std::runtime_error when the file cannot be written.
    void write(const std::string& path) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& rgba() const { return m_rgba; }
    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, const Rgba& value);

    // Largest difference of any channel of any pixel; images of different
    // sizes differ by 255.
    int maxDifference(const PngImage& other) const;

private:
    std::size_t offset(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgba;
};

#endif
