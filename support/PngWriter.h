#ifndef CORVALE_SUPPORT_PNGWRITER_H
#define CORVALE_SUPPORT_PNGWRITER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writes PNG files of any colour type and bit depth, with an optional
// palette and tRNS chunk: the one PNG writer of the generators, the tools,
// meshview's pictures and the tests (which feed image loaders every kind of
// file with it).
class PngWriter {
public:
    struct PaletteEntry {
        std::uint8_t red, green, blue;
    };

    // colourType is one of libpng's PNG_COLOR_TYPE_* values. Samples are given
    // one per channel, row after row from the top; 16-bit depths take values up
    // to 65535, palette images take indices.
    PngWriter(int width, int height, int colourType, int bitDepth);
    // 8-bit RGB (channels 3) or RGBA (4) bytes, rows top to bottom, tightly
    // packed.
    static PngWriter Bytes(int width, int height, int channels, const std::uint8_t* pixels);

    PngWriter& samples(std::vector<std::uint16_t> values);
    PngWriter& palette(std::vector<PaletteEntry> entries);
    // Alpha per palette index (palette images).
    PngWriter& paletteAlpha(std::vector<std::uint8_t> alphas);
    // The one fully transparent grey or RGB value (grey and RGB images).
    PngWriter& transparentColour(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    // Stores the rows in Adam7's seven passes.
    PngWriter& interlaced();
    // zlib's level, 0 to 9 (default 6).
    PngWriter& compression(int level);
    // Asked before each row (of each pass) is written: once it says yes,
    // the writing ends and write throws, the file left unfinished.
    PngWriter& stopWhen(std::function<bool()> stopped);

    // Whether a decoder hands back an alpha channel: one of the file's
    // channels, or a tRNS chunk.
    bool hasAlpha() const;

    // Throws std::runtime_error when the file cannot be written.
    void write(const std::string& path) const;
    // The same, false instead of the exception.
    bool tryWrite(const std::string& path) const;

    int channels() const;

private:
    std::vector<std::uint8_t> packRow(int row) const;

    int m_width;
    int m_height;
    int m_colourType;
    int m_bitDepth;
    std::vector<std::uint16_t> m_samples;
    std::vector<std::uint8_t> m_bytes;  // 8-bit rows as given to Bytes(), in place of samples
    std::vector<PaletteEntry> m_palette;
    std::vector<std::uint8_t> m_paletteAlpha;
    bool m_hasTransparentColour = false;
    std::uint16_t m_transparent[3] = {0, 0, 0};
    bool m_interlaced = false;
    int m_compression = 6;
    std::function<bool()> m_stopped;
};

#endif
