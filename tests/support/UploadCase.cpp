/*
 * Lists the combinations of alignment, channels and width, and makes the same small picture for
 * each as an image in memory or as a PNG file.
 */
#include "UploadCase.h"

#include "PngWriter.h"

#include <png.h>

#include <cstdint>

namespace {

const int kHeight = 3;

}  // namespace

std::vector<UploadCase> UploadCase::all()
{
    // Gives 4 * 2 * 5 = 40 cases. An RGB row of width 3 has 9 bytes, which alignments 1, 2, 4 and
    // 8 extend to 9, 10, 12 and 16.
    std::vector<UploadCase> cases;
    for (int alignment : {1, 2, 4, 8})
        for (int channels : {3, 4})
            for (int width : {1, 3, 5, 6, 7})
                cases.push_back({alignment, channels, width});
    return cases;
}

PngImage UploadCase::image() const
{
    // Red tells the columns apart and green the rows. At the last pixel, x = 6 and y = 2, the
    // values are 191, 167, 50 and 85; much larger sizes would wrap in a byte.
    PngImage image(width, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           {std::uint8_t(30 * x + 11), std::uint8_t(80 * y + 7), std::uint8_t(250 - 20 * x - 40 * y),
                            std::uint8_t(channels == 4 ? 255 - 25 * x - 10 * y : 255)});
    return image;
}

void UploadCase::writePng(const std::string& path) const
{
    const PngImage pixels = image();
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x) {
            const PngImage::Rgba p = pixels.pixel(x, y);
            // Takes the first three or four values of the pixel, so RGB files leave out the alpha.
            samples.insert(samples.end(), p.begin(), p.begin() + channels);
        }
    PngWriter(width, kHeight, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, 8)
        .samples(samples)
        .write(path);
}

std::ostream& operator<<(std::ostream& out, const UploadCase& c)
{
    return out << (c.channels == 4 ? "RGBA" : "RGB") << ", width " << c.width << ", unpack alignment " << c.alignment;
}
