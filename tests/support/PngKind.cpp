/*
 * Builds a table of small PNG recipes with repeatable pixels and compares two images pixel by
 * pixel. makeKinds() pairs a name with a lambda; when the lambda is called, filled() sets the
 * samples from sampleAt(), and paletted() adds a palette whose size fits those samples.
 * Transparency and interlacing are put on the finished writer last. TexelsMatch() is independent
 * of the table and leaves the judgement of each pixel to its caller.
 */
#include "PngKind.h"

#include <png.h>

#include <cstdint>

namespace {

using Samples = std::vector<std::uint16_t>;

// A value in [0, maxValue] that changes with the pixel and the channel. For
// 16-bit samples the high and low bytes differ, so a reader that keeps the
// wrong byte is caught.
std::uint16_t sampleAt(int x, int y, int channel, unsigned maxValue)
{
    // Unsigned arithmetic wraps by definition, so each run gives the same values. The low bits of
    // the product depend only on the low bits of the sum; the shift drops eight of them before the
    // remainder is taken. At x, y and channel 0 the product wraps to 3428989595, the shift gives
    // 13394490, and a maxValue of 255 leaves 58.
    const unsigned mixed =
        (static_cast<unsigned>(x) * 37u + static_cast<unsigned>(y) * 91u + static_cast<unsigned>(channel) * 53u + 11u)
        * 2654435761u;
    return static_cast<std::uint16_t>((mixed >> 8) % (maxValue + 1u));
}

struct Shape {
    int width;
    int height;
    int colourType;
    int bitDepth;
};

// Pixels where isKey holds get the sample keyValue in every channel.
PngWriter filled(const Shape& s, const std::function<bool(int, int)>& isKey = nullptr, std::uint16_t keyValue = 0)
{
    // The largest sample the depth can hold: 1 for 1 bit, 15 for 4 bits, 65535 for 16 bits.
    const unsigned maxValue = (1u << s.bitDepth) - 1u;
    PngWriter writer(s.width, s.height, s.colourType, s.bitDepth);
    Samples samples;
    // Samples go in row by row with the channels of a pixel side by side. An empty isKey leaves
    // every pixel to sampleAt(). Pixels outside the key pattern may still happen to hit keyValue.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < writer.channels(); ++c)
                samples.push_back(isKey && isKey(x, y) ? keyValue : sampleAt(x, y, c, maxValue));
    writer.samples(samples);
    return writer;
}

// A palette of 2^bitDepth distinct colours (at most 256).
std::vector<PngWriter::PaletteEntry> paletteFor(int bitDepth)
{
    std::vector<PngWriter::PaletteEntry> entries;
    // The three calls differ in y and channel, so red, green and blue start from 37i + 11, 37i +
    // 155 and 37i + 299 before the mixing, and swapped channels show up.
    for (int i = 0; i < (1 << bitDepth); ++i)
        entries.push_back({std::uint8_t(sampleAt(i, 0, 0, 255)), std::uint8_t(sampleAt(i, 1, 1, 255)),
                           std::uint8_t(sampleAt(i, 2, 2, 255))});
    return entries;
}

// The samples are palette indices here. They reach at most 2^bitDepth - 1, which is the last entry
// of paletteFor(), so both must be given the same depth.
PngWriter paletted(const Shape& s) { return filled(s).palette(paletteFor(s.bitDepth)); }

// Alpha for the first palette entries: opaque, partial and fully clear.
const std::vector<std::uint8_t> kPartialAlphas = {255, 200, 128, 64, 0};

// Marks diagonals: columns 0 and 3 in row 0, columns 2 and 5 in row 1. From width 3 on, each row
// has both marked and unmarked pixels.
bool everyThird(int x, int y) { return (x + y) % 3 == 0; }

// Keeps the recipe, not a picture: each call of the stored function builds a new PngWriter that
// the caller may change.
PngKind kind(const std::string& name, std::function<PngWriter()> writer) { return PngKind{name, std::move(writer)}; }

// Widths are chosen with the depth: 9 pixels of 1 bit take two bytes with 7 bits unused. A key
// value must fit its depth, as 1 does in 2 bits, and must equal the transparentColour() next to
// it. Alpha lists may be shorter than the palette, since PNG treats the remaining entries as
// opaque.
std::vector<PngKind> makeKinds()
{
    // One kind a line reads as a table.
    // clang-format off
    return {
        kind("Palette8", [] { return paletted({5, 3, PNG_COLOR_TYPE_PALETTE, 8}); }),
        kind("Palette4", [] { return paletted({7, 3, PNG_COLOR_TYPE_PALETTE, 4}); }),
        kind("Palette1", [] { return paletted({9, 2, PNG_COLOR_TYPE_PALETTE, 1}); }),
        kind("Palette8PartialAlpha",
             [] { return paletted({5, 4, PNG_COLOR_TYPE_PALETTE, 8}).paletteAlpha(kPartialAlphas); }),
        kind("Palette4OneTransparentIndex",
             [] { return paletted({7, 3, PNG_COLOR_TYPE_PALETTE, 4}).paletteAlpha({255, 255, 0}); }),
        kind("Grey1", [] { return filled({9, 3, PNG_COLOR_TYPE_GRAY, 1}); }),
        kind("Grey2", [] { return filled({5, 3, PNG_COLOR_TYPE_GRAY, 2}); }),
        kind("Grey4", [] { return filled({3, 3, PNG_COLOR_TYPE_GRAY, 4}); }),
        kind("Grey8", [] { return filled({5, 3, PNG_COLOR_TYPE_GRAY, 8}); }),
        kind("Grey16", [] { return filled({7, 3, PNG_COLOR_TYPE_GRAY, 16}); }),
        kind("Grey8TransparentValue",
             [] { return filled({5, 3, PNG_COLOR_TYPE_GRAY, 8}, everyThird, 7).transparentColour(7, 7, 7); }),
        kind("Grey2TransparentValue",
             [] { return filled({7, 3, PNG_COLOR_TYPE_GRAY, 2}, everyThird, 1).transparentColour(1, 1, 1); }),
        kind("Grey16TransparentValue",
             [] { return filled({3, 3, PNG_COLOR_TYPE_GRAY, 16}, everyThird, 700).transparentColour(700, 700, 700); }),
        kind("GreyAlpha8", [] { return filled({5, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8}); }),
        kind("GreyAlpha16", [] { return filled({3, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 16}); }),
        kind("Rgb8", [] { return filled({5, 3, PNG_COLOR_TYPE_RGB, 8}); }),
        kind("Rgb8Width1", [] { return filled({1, 4, PNG_COLOR_TYPE_RGB, 8}); }),
        kind("Rgb16", [] { return filled({7, 3, PNG_COLOR_TYPE_RGB, 16}); }),
        kind("Rgb8TransparentColour",
             [] { return filled({5, 3, PNG_COLOR_TYPE_RGB, 8}, everyThird, 9).transparentColour(9, 9, 9); }),
        kind("Rgba8", [] { return filled({5, 3, PNG_COLOR_TYPE_RGBA, 8}); }),
        kind("Rgba16", [] { return filled({7, 3, PNG_COLOR_TYPE_RGBA, 16}); }),
        kind("Rgb8Interlaced", [] { return filled({13, 11, PNG_COLOR_TYPE_RGB, 8}).interlaced(); }),
        kind("Rgba16Interlaced", [] { return filled({11, 9, PNG_COLOR_TYPE_RGBA, 16}).interlaced(); }),
        kind("Palette8Interlaced", [] { return paletted({13, 9, PNG_COLOR_TYPE_PALETTE, 8}).interlaced(); }),
        kind("Grey1Interlaced", [] { return filled({11, 9, PNG_COLOR_TYPE_GRAY, 1}).interlaced(); }),
    };
    // clang-format on
}

}  // namespace

// Built at the first call, so other static initialisers may ask for the table too. The reference
// stays valid until the program exits.
const std::vector<PngKind>& PngKind::all()
{
    static const std::vector<PngKind> kinds = makeKinds();
    return kinds;
}

std::ostream& operator<<(std::ostream& out, const PngKind& kind) { return out << kind.name; }

namespace {

std::string rgbaText(const PngImage::Rgba& p)
{
    return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " " + std::to_string(p[3]);
}

}  // namespace

::testing::AssertionResult TexelsMatch(
    const PngImage& texels, const PngImage& decoded,
    const std::function<bool(const PngImage::Rgba& got, const PngImage::Rgba& want)>& matches)
{
    // Checked first because the loops run over the size of decoded and would otherwise ask texels
    // for pixels it lacks.
    if (texels.width() != decoded.width() || texels.height() != decoded.height())
        return ::testing::AssertionFailure() << "texture is " << texels.width() << "x" << texels.height() << ", image "
                                             << decoded.width() << "x" << decoded.height();
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x) {
            const PngImage::Rgba got = texels.pixel(x, y);
            const PngImage::Rgba want = decoded.pixel(x, y);
            if (!matches(got, want))
                return ::testing::AssertionFailure()
                       << x << "," << y << ": got " << rgbaText(got) << ", want " << rgbaText(want);
        }
    return ::testing::AssertionSuccess();
}
