#include "RgbImage.h"

#include "PngImage.h"

void writePng(const RgbImage& image, const std::string& path)
{
    std::vector<std::uint8_t> rgba;
    rgba.reserve(image.pixels() * 4);
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
        rgba.insert(rgba.end(), {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2], 255});
    PngImage(image.width, image.height, std::move(rgba)).write(path);
}
