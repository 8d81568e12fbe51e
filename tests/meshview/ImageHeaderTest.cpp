/*
 * Checks what ImageHeader::Read makes of a file, which is one of three outcomes: a header with the
 * size, an empty optional when the file cannot be opened, or std::invalid_argument saying why the
 * file is refused. Most inputs are put together byte by byte from the small builders at the top,
 * which lets a test cut, reorder or falsify a header at a chosen place. Each test writes its
 * inputs into its own temporary folder.
 */
#include "ImageHeader.h"
#include "PngWriter.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using Bytes = std::string;

Bytes bigEndian16(int value) { return {char(value >> 8), char(value & 0xff)}; }

// A marker segment: the marker, its length (which counts itself) and body.
Bytes segment(int marker, const Bytes& body)
{
    // The length counts its own two bytes but not the marker, so a body of 9 bytes is stored as
    // 11.
    return Bytes{char(0xff), char(marker)} + bigEndian16(int(body.size()) + 2) + body;
}

// A baseline (SOF0) or other frame header of three components.
Bytes frame(int marker, int width, int height)
{
    // A frame header stores the height before the width, the reverse of this function's parameters
    // and of a PNG header.
    return segment(marker, Bytes{8} + bigEndian16(height) + bigEndian16(width) + Bytes(9, '\x11'));
}

// The start-of-image marker stands alone, with no length or body, so it does not go through
// segment().
const Bytes kSoi{char(0xff), char(0xd8)};
// The explicit length keeps the zero byte that ends the JFIF tag; without it the string would stop
// before that byte.
const Bytes kApp0 = segment(0xe0, Bytes("JFIF\0", 5) + Bytes(9, '\0'));
const Bytes kTables = segment(0xdb, Bytes(65, '\x01')) + segment(0xc4, Bytes(30, '\x02'));
const Bytes kScan = segment(0xda, Bytes(10, '\x03')) + "entropy-coded data";

Bytes pngStart(std::uint32_t width, std::uint32_t height)
{
    // The signature is followed by the chunk length 0x0d = 13 and the chunk type. Both literals
    // need explicit lengths because of the zero bytes or for symmetry with them.
    Bytes ihdr = Bytes("\x89PNG\r\n\x1a\n", 8) + Bytes("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += char((value >> shift) & 0xff);
    // These 5 bytes and the 8 of width and height fill the 13 announced above. The chunk's
    // checksum is left off, so a reader must manage without it.
    return ihdr + Bytes("\x08\x02\0\0\0", 5);
}

class ImageHeaderTest : public ::testing::Test {
protected:
    TempDir m_files;
};

TEST_F(ImageHeaderTest, APngFileGivesItsSize)
{
    const std::string file = m_files.path("odd.png");
    PngWriter(5, 3, PNG_COLOR_TYPE_RGB, 8).samples(std::vector<std::uint16_t>(5 * 3 * 3, 7)).write(file);
    const std::optional<ImageHeader> header = ImageHeader::Read(file);
    // Stops the test here on an empty result, because dereferencing an empty optional is
    // undefined.
    ASSERT_TRUE(header);
    EXPECT_EQ(header->size(), "5x3");
    EXPECT_EQ(header->pixels(), 15u);
}

struct SizeCase {
    const char* name;
    Bytes content;
    const char* size;
};

// Only the header is read: none of these files holds pixels to decode.
TEST_F(ImageHeaderTest, TheHeaderAloneGivesTheSize)
{
    // In the stuffed zero row, a reader that took 0xff 0x00 for a marker would read the length 6
    // after it, skip the 4 bytes of the next segment's marker and length, and land on the 16x16
    // frame. Skipping the whole 0xe1 segment instead leads to the real frame of 16000x16000.
    const SizeCase cases[] = {
        {"PNG, IHDR only", pngStart(16000, 16000), "16000x16000"},
        {"PNG, largest sides", pngStart(0x7fffffff, 1), "2147483647x1"},
        {"JPEG, baseline", kSoi + kApp0 + kTables + frame(0xc0, 640, 480) + kScan, "640x480"},
        {"JPEG, progressive", kSoi + frame(0xc2, 4096, 2048) + kScan, "4096x2048"},
        {"JPEG, arithmetic coding", kSoi + frame(0xc9, 17, 9), "17x9"},
        {"JPEG, fill bytes and a restart marker before the frame",
         kSoi + Bytes(3, char(0xff)) + Bytes{char(0xff), char(0xd0)} + kApp0 + Bytes(2, char(0xff))
             + frame(0xc1, 65535, 65535),
         "65535x65535"},
        {"JPEG, bytes between segments", kSoi + kApp0 + "junk" + frame(0xc0, 3, 2), "3x2"},
        // A decoder takes 0xff 0x00 for no marker and reads on: the frame
        // inside what would be that segment is no frame of the image.
        {"JPEG, a stuffed zero before a segment holding a frame's bytes",
         kSoi + Bytes{char(0xff), 0, 0, 6} + segment(0xe1, frame(0xc0, 16, 16)) + frame(0xc0, 16000, 16000),
         "16000x16000"},
    };
    for (const SizeCase& c : cases) {
        // The file name has no extension, so the format can be told from the content only.
        const std::optional<ImageHeader> header = ImageHeader::Read(m_files.write("image", c.content));
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(header->size(), c.size) << c.name;
    }
}

struct RefusedCase {
    const char* name;
    Bytes content;
    const char* message;
};

TEST_F(ImageHeaderTest, FilesWithoutASizeInAPngOrJpegHeaderAreRefusedWithWhatTheyAre)
{
    // The message depends on how far the file is recognised: once the signature matches, later
    // damage is reported for that format. The PNG cut to 20 bytes keeps 8 of signature, 8 of chunk
    // length and type and the 4 of the width, but no height. The width 0x80000000 is one more than
    // the largest side accepted above.
    const RefusedCase cases[] = {
        {"empty", "", "not a PNG or JPEG image"},
        {"text", "not an image at all", "not a PNG or JPEG image"},
        {"zeros", Bytes(64, '\0'), "not a PNG or JPEG image"},
        {"GIF", "GIF89a\x10\0\x10\0", "not a PNG or JPEG image"},
        {"PNG signature only", pngStart(1, 1).substr(0, 8), "a damaged PNG header"},
        {"PNG cut in its IHDR", pngStart(8, 8).substr(0, 20), "a damaged PNG header"},
        {"PNG without IHDR first", Bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIDAT", 16) + Bytes(8, '\x01'),
         "a damaged PNG header"},
        {"PNG of width 0", pngStart(0, 8), "a damaged PNG header"},
        {"PNG of height 0", pngStart(8, 0), "a damaged PNG header"},
        {"PNG wider than the format allows", pngStart(0x80000000u, 8), "a damaged PNG header"},
        {"JPEG, start of image only", kSoi, "a damaged JPEG header"},
        {"JPEG, scan before any frame", kSoi + kTables + kScan, "a damaged JPEG header"},
        {"JPEG, end of image before any frame", kSoi + kApp0 + Bytes{char(0xff), char(0xd9)}, "a damaged JPEG header"},
        {"JPEG, segment cut short", kSoi + kApp0.substr(0, 3), "a damaged JPEG header"},
        {"JPEG, frame cut short", kSoi + frame(0xc0, 8, 8).substr(0, 6), "a damaged JPEG header"},
        {"JPEG, segment length below 2", kSoi + Bytes{char(0xff), char(0xe1), 0, 1} + frame(0xc0, 8, 8),
         "a damaged JPEG header"},
        {"JPEG, height left to a DNL marker", kSoi + frame(0xc0, 8, 0), "a damaged JPEG header"},
        {"JPEG, width 0", kSoi + frame(0xc0, 0, 8), "a damaged JPEG header"},
    };
    for (const RefusedCase& c : cases) {
        try {
            ImageHeader::Read(m_files.write("image", c.content));
            // Reached only if Read returns, whether with a header or empty; both are wrong for
            // these files.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}

// Never opened: a named pipe would wait for a writer.
TEST_F(ImageHeaderTest, WhatIsNoRegularFileIsRefusedAsSuch)
{
    const std::string folder = std::filesystem::path(m_files.write("image.png", "")).parent_path().string();
    // Reading this device never comes to an end, so the kind of file has to be settled before its
    // content is looked at.
    std::filesystem::create_symlink("/dev/zero", folder + "/zero.png");
    std::filesystem::create_directory(folder + "/folder.png");
    // Without the pipe the loop below would test a missing file, which is a different outcome, so
    // a failure to create it ends the test.
    ASSERT_EQ(mkfifo((folder + "/pipe.png").c_str(), 0600), 0);
    for (const char* name : {"zero.png", "folder.png", "pipe.png"}) {
        try {
            ImageHeader::Read(folder + "/" + name);
            ADD_FAILURE() << name << ": no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "not a regular file") << name;
        }
    }
}

TEST_F(ImageHeaderTest, AFileThatCannotBeOpenedGivesNothing)
{
    // A missing file is no error to Read: it returns empty and does not throw, unlike for a file
    // it can see but refuses.
    EXPECT_FALSE(ImageHeader::Read(m_files.path("missing.png")));
}

}  // namespace
