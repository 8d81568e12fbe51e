/*
 * Checks how a model's format is told from its leading bytes, its size and its name, and what a
 * full read then gives. Byte strings built in memory go straight to Identify, or are written to a
 * temporary file or sent through a named pipe and then read by Read. Samples pair the bytes with
 * the expected format and counts, while ReadError turns a thrown runtime_error into text that can
 * be compared. The pipe tests depend on samples lying on a chosen side of kHeadBytes, so they
 * assert those sizes before reading.
 */
#include "ModelFile.h"
#include "StlSample.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = ModelFile::Kind;

const std::string kPly = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                         "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                         "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
// The same triangle as in kPly: OBJ counts its vertices from 1 (f 1 2 3), the PLY face counts them
// from 0 (3 0 1 2).
const std::string kObj = "# exported\n\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// Text and bytes that no format's content claims.
const std::string kCommentsOnly = "# a comment\n# and another\n";
// The first line would pass for an OBJ comment, so the plain words after it are what keeps this
// from being taken for an OBJ.
const std::string kNotes = "# Notes\n\nNothing to see.\n";

// Steps of 7 modulo 256 go through all 256 byte values before repeating, so the 300 bytes hold
// NULs, line breaks and non-ASCII bytes. The first byte is a NUL.
std::string Junk()
{
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    return bytes;
}

// A file's bytes and what reading them gives.
struct Sample {
    // Shown in failure traces. ReadsPipes also uses it as the pipe's file name, so there it must
    // be unique and its extension takes part in the case.
    const char* name;
    std::string bytes;
    Model::Format format;
    std::size_t vertices;
    std::size_t triangles;
};

void ExpectRead(const Model& model, const Sample& sample)
{
    EXPECT_EQ(model.format, sample.format);
    EXPECT_EQ(model.vertexCount, sample.vertices);
    EXPECT_EQ(model.TriangleCount(), sample.triangles);
}

// Signed, because Identify takes -1 for a size that is not known, as with a pipe.
std::int64_t SizeOf(const std::string& bytes) { return static_cast<std::int64_t>(bytes.size()); }

// The runtime_error's message, or empty when the read succeeds. Exceptions of other types pass
// through and fail the calling test.
std::string ReadError(const std::string& path)
{
    try {
        ModelFile::Read(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Writes bytes into a named pipe at path from a thread while it is read;
// the runtime_error's message, empty without one.
std::string ReadThroughFifo(const std::string& path, const std::string& bytes, Model& model)
{
    // mkfifo fails if the path exists already, so a caller needs a new name for each pipe.
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until someone opens it for reading, and the other way
    // round. Both ends in one thread would wait forever, hence the second thread.
    std::thread writer([&] {
        const int fd = open(path.c_str(), O_WRONLY);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    });
    std::string error;
    // The error is caught here so that the join below is still reached: destroying a std::thread
    // that has not been joined ends the whole program.
    try {
        model = ModelFile::Read(path);
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    // The writer uses path and bytes by reference, so it must have finished before this function
    // returns.
    writer.join();
    return error;
}

// For input that must be readable: an error fails the test with its message, and the model
// returned is then an empty one.
Model ReadThroughFifo(const std::string& path, const std::string& bytes)
{
    Model model;
    const std::string error = ReadThroughFifo(path, bytes, model);
    EXPECT_EQ(error, "");
    return model;
}

// An ASCII STL's line breaks as spaces.
std::string OnOneLine(std::string text)
{
    // One character replaces one character, so the length stays the same. The case table below
    // relies on this when it passes the size of the unchanged text.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// ASCII text as UTF-16, little-endian, after its byte order mark.
std::string Utf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    // The braces make a string of two characters, the letter and its zero high byte: "so" becomes
    // 73 00 6F 00. Text of n characters gives 2 + 2n bytes with the mark.
    for (const char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

TEST(ModelFile, ContentDecidesWhateverTheName)
{
    const std::string binaryStl = StlSample::Binary(StlSample::Cube(), "solid cube");
    const std::string asciiStl = StlSample::Ascii(StlSample::Cube());
    // The NUL is added as a char, since a string literal holding it would end there. At offset 100
    // it lies well inside the text, after the opening words.
    const std::string withNul = asciiStl.substr(0, 100) + '\0' + asciiStl.substr(100);
    // A size of -1 stands for unknown. The binary STL appears with and without its size because
    // its header begins with "solid", as an ASCII STL does: 84 bytes and 12 facets of 50 make 684,
    // which a known size can confirm.
    const struct {
        const char* what;
        std::string head;
        std::int64_t size;
        Kind kind;
    } cases[] = {
        {"PLY", kPly, SizeOf(kPly), Kind::Ply},
        {"PLY with CR LF", "ply\r\nformat ascii 1.0\r\n", -1, Kind::Ply},
        {"PLY with old Mac line ends", "ply\rformat ascii 1.0\r", -1, Kind::Ply},
        {"binary STL beginning with solid", binaryStl, SizeOf(binaryStl), Kind::Stl},
        {"binary STL of unknown size", binaryStl, -1, Kind::Stl},
        {"ASCII STL", asciiStl, -1, Kind::Stl},
        {"ASCII STL after a byte order mark", "\xEF\xBB\xBF" + asciiStl, SizeOf(asciiStl) + 3, Kind::Stl},
        {"ASCII STL on one line", OnOneLine(asciiStl), SizeOf(asciiStl), Kind::Stl},
        {"ASCII STL with a NUL byte", withNul, SizeOf(withNul), Kind::Stl},
        {"UTF-16 STL", Utf16(asciiStl), -1, Kind::Stl},
        {"OBJ after comments", kObj, SizeOf(kObj), Kind::Obj},
        {"OBJ with an object name first", "o box\r\nv 0 0 0\r\n", -1, Kind::Obj},
        {"OBJ naming its materials first", "mtllib box.mtl\n", -1, Kind::Obj},
        {"OBJ after a byte order mark", "\xEF\xBB\xBFv 0 0 0\n", -1, Kind::Obj},
        {"OBJ with old Mac line ends after a comment", "# Exported\rv 0 0 0\rv 1 0 0\r", -1, Kind::Obj},
        {"OBJ after a banner longer than the head", std::string(300, '#') + "\n" + std::string(900, '#') + "\n", -1,
         Kind::Obj},
        {"OBJ starting with a merging group", "mg 1 0.5\nv 0 0 0\n", -1, Kind::Obj},
        {"OBJ starting with a curve type", "cstype bspline\n", -1, Kind::Obj},
    };
    for (const auto& c : cases) {
        // Three of the names claim a format and two claim none. Since the content settles the
        // kind, a wrong extension must change nothing.
        for (const char* name : {"model.ply", "model.stl", "model.obj", "model.txt", "model"}) {
            SCOPED_TRACE(std::string(c.what) + " named " + name);
            EXPECT_EQ(ModelFile::Identify(c.head, c.size, name), c.kind);
        }
    }
}

TEST(ModelFile, TheExtensionDecidesWhereContentDoesNot)
{
    const std::string binaryStl = StlSample::Binary(StlSample::Cube(), "solid cube");
    // Contents that leave the kind open. The cube's STL is 684 bytes, so a stated size of 685
    // contradicts its facet count. The 83 bytes of junk end one short of the 80-byte header and
    // 4-byte count, so no facet count can be read.
    const struct {
        const char* what;
        std::string head;
        std::int64_t size;
    } contents[] = {
        {"comments only", kCommentsOnly, SizeOf(kCommentsOnly)},
        {"notes", kNotes, SizeOf(kNotes)},
        {"junk", Junk(), SizeOf(Junk())},
        {"binary STL one byte short", binaryStl, SizeOf(binaryStl) + 1},
        {"shorter than a binary STL's header, size unknown", Junk().substr(0, 83), -1},
        {"nothing", "", 0},
    };
    // Case does not matter, and only the last extension of the last path component counts:
    // "dir.stl/a" has none, and "a.stl.gz" ends in one that names no model format.
    const struct {
        const char* name;
        Kind kind;
    } names[] = {
        {"a.ply", Kind::Ply},     {"a.stl", Kind::Stl}, {"A.STL", Kind::Stl},         {"a.Obj", Kind::Obj},
        {"a.txt", Kind::Unknown}, {"a", Kind::Unknown}, {"dir.stl/a", Kind::Unknown}, {"a.stl.gz", Kind::Unknown},
    };
    for (const auto& content : contents) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(content.what) + " named " + name.name);
            EXPECT_EQ(ModelFile::Identify(content.head, content.size, name.name), name.kind);
        }
    }
}

TEST(ModelFile, ReadsTheSameBytesAlikeUnderAnyName)
{
    TempDir dir;
    // The cube's 12 facets carry 36 corners, which are welded to 8 vertices in both STL forms. The
    // name of 5 * kHeadBytes letters pushes the first facet beyond the head, so the format must be
    // told without seeing one.
    const Sample files[] = {
        {"binary STL", StlSample::Binary(StlSample::Cube(), "solid cube"), Model::Format::StlBinary, 8, 12},
        {"ASCII STL", StlSample::Ascii(StlSample::Cube()), Model::Format::StlAscii, 8, 12},
        {"ASCII STL after a byte order mark", "\xEF\xBB\xBF" + StlSample::Ascii(StlSample::Cube()),
         Model::Format::StlAscii, 8, 12},
        {"ASCII STL on one line", OnOneLine(StlSample::Ascii(StlSample::Cube())), Model::Format::StlAscii, 8, 12},
        {"ASCII STL with a name longer than the head",
         StlSample::Ascii(StlSample::Cube(), std::string(5 * ModelFile::kHeadBytes, 'n')), Model::Format::StlAscii, 8,
         12},
        {"PLY", kPly, Model::Format::Ascii, 3, 1},
    };
    for (const auto& file : files) {
        for (const char* name : {"model.ply", "model.stl", "model.obj", "model.txt", "model"}) {
            SCOPED_TRACE(std::string(file.name) + " named " + name);
            ExpectRead(ModelFile::Read(dir.write(name, file.bytes)), file);
        }
    }
}

TEST(ModelFile, FailuresSayWhatWentWrong)
{
    TempDir dir;
    // One facet makes a binary STL of 84 + 50 = 134 bytes. Cut to 120, it still has its whole
    // count but not its facet.
    const std::string truncated = StlSample::Binary({{0, 0, 0, 1, 0, 0, 0, 1, 0}}).substr(0, 120);
    std::filesystem::create_directory(dir.path("folder.stl"));
    // The truncated STL appears twice because its name decides the message: as .stl it is reported
    // as a short STL, under another extension as an unknown format. The UTF-16 text gives the same
    // message under both names.
    const struct {
        const char* what;
        std::string path;
        std::string message;
    } cases[] = {
        {"notes", dir.write("notes.txt", kNotes), "Unknown model format (not PLY, STL or OBJ)"},
        {"junk without an extension", dir.write("junk", Junk()), "Unknown model format (not PLY, STL or OBJ)"},
        {"truncated STL named so", dir.write("cut.stl", truncated),
         "The binary STL declares 1 facets, 134 bytes, but the file has 120"},
        {"truncated STL named otherwise", dir.write("cut.bin", truncated),
         "Unknown model format (not PLY, STL or OBJ)"},
        {"junk named PLY", dir.write("junk.ply", Junk().substr(0, 10)), "Header line 1: Not a PLY file"},  // and why
        {"PLY with old Mac line ends", dir.write("mac.txt", "ply\rformat ascii 1.0\relement vertex 0\rend_header\r"),
         "The file's lines end in CR alone; PLY lines end in LF or CR LF"},
        {"UTF-16 STL named so", dir.write("wide.stl", Utf16(StlSample::Ascii(StlSample::Cube()))),
         "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"},
        {"UTF-16 STL named otherwise", dir.write("wide.txt", Utf16(StlSample::Ascii(StlSample::Cube()))),
         "The file is UTF-16 text; an ASCII STL must be ASCII or UTF-8"},
        {"ASCII STL with a NUL byte", dir.write("nul", "solid a\nfacet normal 0 0 1\nouter" + std::string(1, '\0')),
         "The ASCII STL has a NUL byte on line 3"},
        {"empty file", dir.write("empty.stl", ""), "The file is empty"},
        {"folder", dir.path("folder.stl"), "Cannot read " + dir.path("folder.stl") + ": it is a folder"},
        {"missing file", dir.path("missing.stl"),
         "Cannot open " + dir.path("missing.stl") + ": No such file or directory"},
        // OBJ refuses a model without a finite extent, as PLY and STL do.
        {"OBJ coordinate of infinity", dir.write("far.obj", "v 0 0 0\nv inf 0 0\nv 0 1 0\nf 1 2 3\n"),
         "Vertex 1 has an infinite x coordinate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = ReadError(c.path);
        // Only the beginning is compared, so a message may go on with further detail. A read that
        // succeeds gives an empty text and fails here, as no expected message is empty.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
    }
}

// Right triangles side by side that share corners. n facets use n + 1 points at y = 0 and n at y =
// 1, so 2n + 1 vertices remain after welding: 81 for 40 facets.
std::vector<StlFacet> Strip(int facets)
{
    std::vector<StlFacet> strip;
    for (int i = 0; i < facets; ++i)
        strip.push_back({float(i), 0, 0, float(i + 1), 0, 0, float(i), 1, 0});
    return strip;
}

// A pipe cannot go back: what was read to judge it is handed on to the
// reader. A binary STL longer than what is judged has no size to go by: it
// is read to its end and judged there; a shorter one has ended, so its size
// is known.
TEST(ModelFile, ReadsPipes)
{
    TempDir dir;
    const std::vector<StlFacet> manyFacets = Strip(40);
    const Sample cases[] = {
        {"long.stl", StlSample::Binary(manyFacets, "solid strip"), Model::Format::StlBinary, 81, 40},
        {"long", StlSample::Binary(manyFacets, "solid strip"), Model::Format::StlBinary, 81, 40},
        {"long.txt", StlSample::Binary(manyFacets), Model::Format::StlBinary, 81, 40},
        {"long name", StlSample::Ascii(manyFacets, std::string(3 * ModelFile::kHeadBytes, 'n')),
         Model::Format::StlAscii, 81, 40},
        {"short", StlSample::Binary(StlSample::Cube(), "solid cube"), Model::Format::StlBinary, 8, 12},
        {"ascii", StlSample::Ascii(manyFacets), Model::Format::StlAscii, 81, 40},
        {"ply", kPly, Model::Format::Ascii, 3, 1},
        {"obj",
         [] {
             // Vertices alternate between y = 0 and y = 1, and three consecutive ones form a
             // triangle. With 81 vertices the last face is 79 80 81, hence 79 triangles.
             std::string text;
             for (int i = 0; i < 81; ++i)
                 text += "v " + std::to_string(i / 2) + " " + std::to_string(i % 2) + " 0\n";
             for (int i = 1; i <= 79; ++i)
                 text += "f " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
             return text;
         }(),
         Model::Format::Obj, 81, 79},
    };
    // These guards pick samples by position: 1 is the long binary STL, 4 the short one and 7 the
    // OBJ. Reordering the table means changing the indices. If kHeadBytes grew past 2084 bytes,
    // the long STL would no longer exercise reading beyond the head.
    ASSERT_GT(cases[1].bytes.size(), ModelFile::kHeadBytes);
    ASSERT_LT(cases[4].bytes.size(), ModelFile::kHeadBytes);
    ASSERT_GT(cases[7].bytes.size(), ModelFile::kHeadBytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRead(ReadThroughFifo(dir.path(c.name), c.bytes), c);
    }
}

// As a file of the same bytes would be: a binary STL that is not of its
// size is one only by its name.
TEST(ModelFile, RefusesFromAPipeWhatItRefusesFromAFile)
{
    TempDir dir;
    const std::string binary = StlSample::Binary(Strip(40), "solid strip");
    ASSERT_GT(binary.size(), ModelFile::kHeadBytes);
    // 40 facets make 84 + 2000 = 2084 bytes. One case lacks the last 84 of them and another has 4
    // too many; without the .stl extension both are unknown formats.
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"cut.stl", binary.substr(0, 2000), "The binary STL declares 40 facets, 2084 bytes, but the file has 2000"},
        {"cut", binary.substr(0, 2000), "Unknown model format (not PLY, STL or OBJ)"},
        {"longer", binary + "more", "Unknown model format (not PLY, STL or OBJ)"},
        {"junk", std::string(5000, '\x01'), "Unknown model format (not PLY, STL or OBJ)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        EXPECT_EQ(ReadThroughFifo(dir.path(c.name), c.bytes, model), c.message);
        // The regular file gets a name of its own because the pipe still exists under c.name, and
        // opening that for writing would block with no reader.
        EXPECT_EQ(ReadError(dir.write(std::string("file ") + c.name, c.bytes)), c.message);
    }
}

// A colour or texture coordinate that is not a finite number would spread
// over every triangle of its vertex; the kept scalar keeps its NaN for the
// colour map.
TEST(ModelFile, ColoursAndTextureCoordinatesThatAreNotFiniteAreZero)
{
    TempDir dir;
    // In the first row s, green and quality are NaN; in the second t is -inf and blue is NaN. The
    // good values beside them must survive, so a single bad component does not clear its whole
    // colour or coordinate pair.
    const std::string text = "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
                             "property float z\nproperty float s\nproperty float t\nproperty float red\n"
                             "property float green\nproperty float blue\nproperty float quality\nend_header\n"
                             "0 0 0 nan 0.5 0.25 nan 0.75 nan\n1 0 0 0.5 -inf 1 0.5 NaN 2\n";
    const Model model = ModelFile::Read(dir.write("nan.ply", text), "quality");
    EXPECT_EQ(model.texCoords, (std::vector<float>{0, 0.5f, 0.5f, 0}));
    // Four floats per vertex: the file has no alpha, so 1 is filled in. The first row's 0.25 nan
    // 0.75 becomes 0.25 0 0.75 1.
    EXPECT_EQ(model.colors, (std::vector<float>{0.25f, 0, 0.75f, 1, 1, 0.5f, 0, 1}));
    ASSERT_EQ(model.scalars.size(), 2u);
    // NaN is unequal to itself, so this value needs isnan and the vector cannot be compared as a
    // whole.
    EXPECT_TRUE(std::isnan(model.scalars[0]));
    EXPECT_EQ(model.scalars[1], 2.0);
}

}  // namespace
