/*
 * Holds an RGBA picture in memory and moves it between PNG files and tests that compare pixels. It
 * has two independent ways in: read uses libpng's simplified API, decode sets up the classic one
 * transform by transform, and both end in the same tightly packed layout. Pixel access goes
 * through offset, which does the bounds check, and writing is left to PngWriter.
 */
#include "PngImage.h"

#include "PngWriter.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path)
{
    throw std::runtime_error("PngImage: cannot " + what + " " + path);
}

}  // namespace

PngImage::PngImage(int width, int height)
    : m_width(width), m_height(height), m_rgba(static_cast<std::size_t>(width) * height * 4, 0)
{}

PngImage::PngImage(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba))
{
    if (m_rgba.size() != static_cast<std::size_t>(width) * height * 4)
        throw std::invalid_argument("PngImage: pixel data does not match the size");
}

PngImage PngImage::read(const std::string& path)
{
    // The rest of the struct must be zero and the version set before libpng will accept it.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        fail("read", path);
    // Choosing the format between begin and finish makes libpng convert to it; the row stride of 0
    // below means rows without padding.
    image.format = PNG_FORMAT_RGBA;
    PngImage result(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, result.m_rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        fail("decode", path);
    }
    return result;
}

PngImage PngImage::decode(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        fail("read", path);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fail("decode", path);
    }
    PngImage result;
    std::vector<png_bytep> rows;
    // A libpng error from here on jumps back to this point, where both structs are released before
    // the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fail("decode", path);
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Asked before the transforms are applied, because png_read_update_info changes the colour
    // type that libpng reports.
    const bool alpha =
        (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Just for files without transparency: with a tRNS chunk, png_set_expand already produces the
    // fourth channel.
    if (!alpha)
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    result =
        PngImage(static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)));
    // libpng decodes straight into the image's own buffer through these pointers.
    for (int y = 0; y < result.m_height; ++y)
        rows.push_back(result.m_rgba.data() + result.offset(0, y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

void PngImage::write(const std::string& path) const
{
    PngWriter::Bytes(m_width, m_height, 4, m_rgba.data()).write(path);
}

std::size_t PngImage::offset(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        throw std::out_of_range("PngImage: pixel outside the image");
    // In an image 3 pixels wide, pixel (2, 1) starts at (1 * 3 + 2) * 4 = byte 20.
    return (static_cast<std::size_t>(y) * m_width + x) * 4;
}

PngImage::Rgba PngImage::pixel(int x, int y) const
{
    const std::size_t at = offset(x, y);
    return {m_rgba.at(at), m_rgba.at(at + 1), m_rgba.at(at + 2), m_rgba.at(at + 3)};
}

void PngImage::setPixel(int x, int y, const Rgba& value)
{
    const std::size_t at = offset(x, y);
    std::copy(value.begin(), value.end(), m_rgba.begin() + static_cast<std::ptrdiff_t>(at));
}

int PngImage::maxDifference(const PngImage& other) const
{
    if (m_width != other.m_width || m_height != other.m_height)
        return 255;
    int worst = 0;
    // The bytes are promoted to int before subtracting, so 10 - 250 gives -240 and counts as 240
    // instead of wrapping round.
    for (std::size_t i = 0; i < m_rgba.size(); ++i)
        worst = std::max(worst, std::abs(m_rgba[i] - other.m_rgba[i]));
    return worst;
}
