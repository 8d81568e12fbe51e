/*
 * Hands the pixels to PngWriter as three 8-bit channels.
 */
#include "RgbImage.h"

#include "PngWriter.h"

void writePng(const RgbImage& image, const std::string& path)
{
    PngWriter::Bytes(image.width, image.height, 3, image.rgb.data()).write(path);
}
