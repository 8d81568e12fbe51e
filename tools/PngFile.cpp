/*
 * Writes one image through libpng, row by row. A libpng error after the setjmp jumps back into its
 * branch, which frees both structs, closes the file and returns false.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>

bool PngFile::Write(const std::string& path, int width, int height, int channels, const std::uint8_t* pixels,
                    int compressionLevel)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, compressionLevel);
    png_write_info(png, info);
    // Rows have no padding: at width 4 with 3 channels a row is 12 bytes, and row 2 starts at byte
    // 24.
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + std::size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error may only show here.
    return std::fclose(out) == 0;
}
