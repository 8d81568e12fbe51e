/*
 * Collects a picture and its PNG options through chained setters, then encodes them with libpng in
 * write. Pixels come from one of two places: bytes handed to Bytes, used as they are, or 16-bit
 * samples, which packRow turns into the file's bit layout. Nothing touches the disk until write,
 * which is const, so one writer can produce several files. Errors inside libpng arrive by longjmp
 * and leave write as exceptions.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

PngWriter::PngWriter(int width, int height, int colourType, int bitDepth)
    : m_width(width), m_height(height), m_colourType(colourType), m_bitDepth(bitDepth)
{}

PngWriter PngWriter::Bytes(int width, int height, int channels, const std::uint8_t* pixels)
{
    // Any channel count other than 4 is labelled RGB, while the copy below still takes width *
    // height * channels bytes, so callers must pass 3 or 4.
    PngWriter writer(width, height, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8);
    writer.m_bytes.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * std::size_t(channels));
    return writer;
}

PngWriter& PngWriter::samples(std::vector<std::uint16_t> values)
{
    // A 3 x 2 RGB picture needs exactly 3 * 2 * 3 = 18 values. packRow relies on this count and
    // does no check of its own.
    if (values.size() != static_cast<size_t>(m_width) * m_height * channels())
        throw std::invalid_argument("PngWriter: wrong number of samples");
    m_samples = std::move(values);
    return *this;
}

PngWriter& PngWriter::palette(std::vector<PaletteEntry> entries)
{
    m_palette = std::move(entries);
    return *this;
}

PngWriter& PngWriter::paletteAlpha(std::vector<std::uint8_t> alphas)
{
    m_paletteAlpha = std::move(alphas);
    return *this;
}

PngWriter& PngWriter::transparentColour(std::uint16_t red, std::uint16_t green, std::uint16_t blue)
{
    m_hasTransparentColour = true;
    m_transparent[0] = red;
    m_transparent[1] = green;
    m_transparent[2] = blue;
    return *this;
}

PngWriter& PngWriter::interlaced()
{
    m_interlaced = true;
    return *this;
}

PngWriter& PngWriter::compression(int level)
{
    m_compression = level;
    return *this;
}

PngWriter& PngWriter::stopWhen(std::function<bool()> stopped)
{
    m_stopped = std::move(stopped);
    return *this;
}

bool PngWriter::hasAlpha() const
{
    // The mask finds grey-alpha and RGBA; the other two conditions are the ones that make write
    // add a tRNS chunk.
    return (m_colourType & PNG_COLOR_MASK_ALPHA) != 0 || !m_paletteAlpha.empty() || m_hasTransparentColour;
}

int PngWriter::channels() const
{
    switch (m_colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Samples packed as PNG stores them: bit-packed below 8 bits, most
// significant first; big-endian at 16 bits.
std::vector<std::uint8_t> PngWriter::packRow(int row) const
{
    const size_t count = static_cast<size_t>(m_width) * channels();
    const std::uint16_t* source = m_samples.data() + row * count;
    // Rounded up to whole bytes: 5 samples of 2 bits are 10 bits, so (10 + 7) / 8 = 2 bytes, and
    // the 6 unused bits at the end stay zero.
    std::vector<std::uint8_t> packed((count * m_bitDepth + 7) / 8, 0);
    for (size_t i = 0; i < count; ++i) {
        if (m_bitDepth == 16) {
            packed[2 * i] = static_cast<std::uint8_t>(source[i] >> 8);
            packed[2 * i + 1] = static_cast<std::uint8_t>(source[i] & 0xff);
        } else {
            // At 2 bits, sample 5 starts at bit 10, which is byte 1 with shift 8 - 2 - 2 = 4. A
            // value must fit its depth, since higher bits would be or-ed into the neighbouring
            // sample.
            const size_t bit = i * m_bitDepth;
            const int shift = 8 - m_bitDepth - static_cast<int>(bit % 8);
            packed[bit / 8] |= static_cast<std::uint8_t>(source[i] << shift);
        }
    }
    return packed;
}

bool PngWriter::tryWrite(const std::string& path) const
{
    // Only std::runtime_error becomes false; other exceptions still reach the caller.
    try {
        write(path);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

void PngWriter::write(const std::string& path) const
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file)
        throw std::runtime_error("PngWriter: cannot open " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("PngWriter: out of memory");
    }
    // 8-bit bytes are written as they are; samples are packed row by row.
    std::vector<std::vector<std::uint8_t>> rows;
    // These point into the buffers of the inner vectors. They stay valid while rows grows, because
    // moving a vector keeps its buffer.
    std::vector<png_bytep> rowPointers;
    // One byte per channel, which holds because m_bytes is filled by Bytes alone, at depth 8.
    const std::size_t rowBytes = std::size_t(m_width) * std::size_t(channels());
    for (int row = 0; row < m_height; ++row) {
        if (m_bytes.empty()) {
            rows.push_back(packRow(row));
            rowPointers.push_back(rows.back().data());
        } else {
            rowPointers.push_back(const_cast<png_bytep>(m_bytes.data() + std::size_t(row) * rowBytes));
        }
    }
    std::vector<png_color> palette;
    for (const PaletteEntry& e : m_palette)
        palette.push_back(png_color{e.red, e.green, e.blue});
    png_color_16 transparent{};
    transparent.red = m_transparent[0];
    transparent.green = m_transparent[1];
    transparent.blue = m_transparent[2];
    // Grey images use this field and RGB images the other three, so the grey value is the first
    // argument of transparentColour.
    transparent.gray = m_transparent[0];

    // The row and palette vectors are filled before this point and left alone afterwards, so a
    // jump back here finds them unchanged.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PngWriter: cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, m_compression);
    png_set_IHDR(png, info, m_width, m_height, m_bitDepth, m_colourType,
                 m_interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Palette alphas take precedence when a transparent colour is set too. These chunks have to be
    // set before png_write_info writes the header.
    if (!m_paletteAlpha.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(m_paletteAlpha.data()), static_cast<int>(m_paletteAlpha.size()),
                     nullptr);
    else if (m_hasTransparentColour)
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    png_write_info(png, info);
    // What png_write_image does, with a question before each row.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int row = 0; row < m_height; ++row) {
            if (m_stopped && m_stopped()) {
                png_destroy_write_struct(&png, &info);
                throw std::runtime_error("PngWriter: stopped writing " + path);
            }
            png_write_row(png, rowPointers[std::size_t(row)]);
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fclose flushes the last buffered bytes, so a full disk may show only here. release() keeps
    // the smart pointer from closing the file again.
    if (std::fclose(file.release()) != 0)
        throw std::runtime_error("PngWriter: cannot write " + path);
}
