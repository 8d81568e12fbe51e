#include "ImageHeader.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const long kLargestPngSide = 0x7fffffffL;

// JPEG markers: each begins with 0xff, possibly repeated as fill.
const int kStartOfImage = 0xd8;
const int kEndOfImage = 0xd9;
const int kStartOfScan = 0xda;

std::uint32_t bigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Frame headers (SOF0 to SOF15) give the size; 0xc4 (Huffman tables), 0xc8
// (reserved) and 0xcc (arithmetic coding conditions) share their range.
bool isFrameHeader(int marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Markers without a length after them: TEM and the restart markers.
bool standsAlone(int marker) { return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7); }

[[noreturn]] void damaged(const char* kind)
{
    throw std::invalid_argument(std::string("a damaged ") + kind + " header");
}

ImageHeader pngHeader(std::istream& in)
{
    // The IHDR chunk comes first: its length and name, then width and height.
    unsigned char bytes[16];
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes) || std::memcmp(bytes + 4, "IHDR", 4) != 0)
        damaged("PNG");
    const std::uint32_t width = bigEndian(bytes + 8, 4);
    const std::uint32_t height = bigEndian(bytes + 12, 4);
    if (width == 0 || height == 0 || width > kLargestPngSide || height > kLargestPngSide)
        damaged("PNG");
    return ImageHeader{int(width), int(height)};
}

// The next marker's code, skipping what is not a marker and the fill bytes
// before it as a JPEG decoder does; -1 at the file's end.
int nextMarker(std::istream& in)
{
    int c = in.get();
    while (c != EOF && c != 0xff)
        c = in.get();
    while (c == 0xff)
        c = in.get();
    return c == EOF ? -1 : c;
}

ImageHeader jpegHeader(std::istream& in)
{
    for (;;) {
        const int marker = nextMarker(in);
        if (marker < 0 || marker == kEndOfImage || marker == kStartOfScan || marker == kStartOfImage)
            damaged("JPEG");
        // 0xff 0x00 is a stuffed byte, no marker: a decoder scans on.
        if (marker == 0x00 || standsAlone(marker))
            continue;
        unsigned char length[2];
        if (!in.read(reinterpret_cast<char*>(length), 2) || bigEndian(length, 2) < 2)
            damaged("JPEG");
        if (!isFrameHeader(marker)) {
            in.ignore(bigEndian(length, 2) - 2);
            continue;
        }
        // Sample precision, then height and width.
        unsigned char frame[5];
        if (!in.read(reinterpret_cast<char*>(frame), sizeof frame))
            damaged("JPEG");
        const int height = int(bigEndian(frame + 1, 2));
        const int width = int(bigEndian(frame + 3, 2));
        // A height of 0 leaves it to a later DNL marker, which decoders
        // refuse.
        if (width == 0 || height == 0)
            damaged("JPEG");
        return ImageHeader{width, height};
    }
}

}  // namespace

std::string ImageHeader::size() const { return std::to_string(width) + "x" + std::to_string(height); }

std::optional<ImageHeader> ImageHeader::Read(const std::string& file)
{
    // Checked before it is opened: opening a named pipe would wait for a
    // writer, and a device such as /dev/zero is no image whatever it gives.
    struct stat status;
    if (::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        throw std::invalid_argument("not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    unsigned char start[8] = {};
    in.read(reinterpret_cast<char*>(start), 2);
    if (in && start[0] == 0xff && start[1] == kStartOfImage)
        return jpegHeader(in);
    if (in.read(reinterpret_cast<char*>(start + 2), 6) && std::memcmp(start, kPngSignature, 8) == 0)
        return pngHeader(in);
    throw std::invalid_argument("not a PNG or JPEG image");
}
