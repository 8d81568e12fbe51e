/*
 * Feeds hand-written PLY text to Mesh and checks the arrays, the counts, the console lines and the
 * exception messages. On the common path, header() and literal body lines make the text, a TempDir
 * turns it into a file, and load() reads it under capture and returns mesh, lines and error
 * together. Two parameterized suites run over tables, one of inputs that must fail and one of
 * inputs that must be read. The plain tests cover pipes, devices, missing files, repeated reading
 * and the checks made by the Mesh constructor.
 */
#include "Mesh.h"
#include "StdCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
using Floats = std::vector<float>;
using Indices = std::vector<std::uint32_t>;

const std::string kHeaderStart = "ply\nformat ascii 1.0\n";

// A header for a vertex element of the given property lines and one face
// element.
std::string header(std::uint64_t vertices, const Lines& properties, std::uint64_t faces)
{
    // Only declares the counts; callers append the body and may append too few or malformed lines
    // to provoke an error. The comment line in front of the vertex element makes each use check
    // that the reader skips such lines there.
    std::string text = kHeaderStart + "comment made by hand\nelement vertex " + std::to_string(vertices) + "\n";
    for (const std::string& property : properties)
        text += property + "\n";
    return text + "element face " + std::to_string(faces) + "\nproperty list uchar int vertex_indices\nend_header\n";
}

// The reader goes by the number of property lines, not by their names: 3 give positions, 6 add
// normals and 8 add texture coordinates.
const Lines kXyz = {"property float x", "property float y", "property float z"};
const Lines kXyzNormal = {"property float x",  "property float y",  "property float z",
                          "property float nx", "property float ny", "property float nz"};
const Lines kXyzNormalSt = {"property float x",  "property float y",  "property float z", "property float nx",
                            "property float ny", "property float nz", "property float s", "property float t"};

// Holds the mesh by pointer, so a result can be returned and inspected without Mesh itself having
// to be copied or moved.
struct LoadResult {
    std::unique_ptr<Mesh> mesh = std::make_unique<Mesh>();
    Lines out;
    Lines err;
    std::string error;  // what() of a domain_error, empty without one
};

// Turns a domain_error into a string, so that the output can still be examined after a failed
// read. An exception of another type passes through and fails the test.
LoadResult load(const std::string& path)
{
    LoadResult result;
    StdCapture capture;
    try {
        result.mesh->LoadPLY(path.c_str());
    } catch (const std::domain_error& e) {
        result.error = e.what();
    }
    // Reached on both paths: a failed read still has the lines it printed before throwing.
    result.out = capture.outLines();
    result.err = capture.errLines();
    return result;
}

struct FailingCase {
    const char* name;
    std::string text;
    std::string message;
    Lines out;  // every console line written before the failure
};

// GoogleTest prints parameters through this; without it a report would show the case as raw bytes.
std::ostream& operator<<(std::ostream& os, const FailingCase& c) { return os << c.name; }

class MeshPlyReaderFailure : public ::testing::TestWithParam<FailingCase> {
protected:
    TempDir dir;
};

TEST_P(MeshPlyReaderFailure, ThrowsItsMessageAfterTheLinesReadSoFar)
{
    const FailingCase& c = GetParam();
    const LoadResult result = load(dir.write("model.ply", c.text));
    EXPECT_EQ(result.error, c.message);
    EXPECT_EQ(result.out, c.out);
    EXPECT_TRUE(result.err.empty());
}

// Three vertices, so the valid indices for the faces in the tables are 0, 1 and 2; 3 and -1 are
// both out of range.
const std::string kTriangleVertices = "0 0 0\n1 0 0\n0 1 0\n";
// The reader prints these while it is still in the header, so an error in the body comes after all
// three.
const Lines kTriangleCounts = {"Vertices: 3", "Properties: 3", "Triangles: 1"};
const Lines kTwoFacesCounts = {"Vertices: 3", "Properties: 3", "Triangles: 2"};
// Lines are bounded, so that input without line feeds cannot fill the memory.
const std::string kLongLine = "Mesh::LoadPly - Line longer than 16777216 bytes";

// The first two lines are compared whole, so a carriage return or a trailing blank is enough to be
// refused. A count of -1 is read as unsigned and becomes 18446744073709551615. The 4000000000
// vertices with 8 properties would fill 128 GB of floats, so memory has to follow the lines read,
// not the declared count. The long-line cases exceed the bound of 16 << 20 = 16777216 bytes by 1,
// 8 and 5 bytes.
INSTANTIATE_TEST_SUITE_P(
    Messages, MeshPlyReaderFailure,
    ::testing::Values(
        FailingCase{"EmptyFile", "", "Mesh::LoadPly - Not a PLY file", {}},
        FailingCase{"UpperCaseMagic", "PLY\nformat ascii 1.0\n", "Mesh::LoadPly - Not a PLY file", {}},
        FailingCase{"CrLfLineEnds",
                    "ply\r\nformat ascii 1.0\r\nelement vertex 0\r\nend_header\r\n",
                    "Mesh::LoadPly - Not a PLY file",
                    {}},
        FailingCase{"MagicOnly", "ply", "Mesh::LoadPly - Not an ASCII PLY file", {}},
        FailingCase{"BinaryFormat",
                    "ply\nformat binary_little_endian 1.0\nelement vertex 0\n",
                    "Mesh::LoadPly - Not an ASCII PLY file",
                    {}},
        FailingCase{"OtherAsciiVersion", "ply\nformat ascii 2.0\n", "Mesh::LoadPly - Not an ASCII PLY file", {}},
        FailingCase{"TrailingBlankOnFormatLine",
                    "ply\nformat ascii 1.0 \nelement vertex 0\n",
                    "Mesh::LoadPly - Not an ASCII PLY file",
                    {}},
        FailingCase{"QuadAfterTriangles", header(3, kXyz, 2) + kTriangleVertices + "3 0 1 2\n4 0 1 2 0\n",
                    "Mesh::LoadPly - Not a triangular face", kTwoFacesCounts},
        FailingCase{"BlankFaceLine", header(3, kXyz, 1) + kTriangleVertices + "\n",
                    "Mesh::LoadPly - Not a triangular face", kTriangleCounts},
        FailingCase{"IndexEqualToVertexCount", header(3, kXyz, 1) + kTriangleVertices + "3 0 1 3\n",
                    "Mesh::LoadPly - Index out of range", kTriangleCounts},
        FailingCase{"NegativeIndex", header(3, kXyz, 1) + kTriangleVertices + "3 -1 1 2\n",
                    "Mesh::LoadPly - Index out of range", kTriangleCounts},
        FailingCase{"IndexIntoEmptyVertexList",
                    header(0, kXyz, 1) + "3 0 0 0\n",
                    "Mesh::LoadPly - Index out of range",
                    {"Vertices: 0", "Properties: 3", "Triangles: 1"}},
        FailingCase{"FewerVertexLinesThanDeclared",
                    header(4, kXyz, 0) + kTriangleVertices,
                    "Mesh::LoadPly - Unexpected end of file",
                    {"Vertices: 4", "Properties: 3", "Triangles: 0"}},
        FailingCase{"FewerFaceLinesThanDeclared", header(3, kXyz, 2) + kTriangleVertices + "3 0 1 2\n",
                    "Mesh::LoadPly - Unexpected end of file", kTwoFacesCounts},
        FailingCase{"NoEndHeader",
                    kHeaderStart + "element vertex 3\nproperty float x\nelement face 1\n" + kTriangleVertices,
                    "Mesh::LoadPly - Unexpected end of file",
                    {"Vertices: 3", "Properties: 1", "Triangles: 1"}},
        FailingCase{"NoFaceElement",
                    kHeaderStart + "element vertex 3\nproperty float x\nend_header\n" + kTriangleVertices,
                    "Mesh::LoadPly - Unexpected end of file",
                    {"Vertices: 3", "Properties: 1"}},
        FailingCase{"NegativeVertexCount",
                    kHeaderStart + "element vertex -1\nproperty float x\nelement face 0\nend_header\n"
                        + kTriangleVertices,
                    "Mesh::LoadPly - Unexpected end of file",
                    {"Vertices: 18446744073709551615", "Properties: 1", "Triangles: 0"}},
        FailingCase{"HugeVertexCountWithEightProperties",
                    header(4000000000, kXyzNormalSt, 0) + "0 0 0 0 0 1 0 0\n",
                    "Mesh::LoadPly - Unexpected end of file",
                    {"Vertices: 4000000000", "Properties: 8", "Triangles: 0"}},
        FailingCase{"LongFirstLine", std::string((16 << 20) + 1, 'p'), kLongLine, {}},
        FailingCase{"LongHeaderLine", kHeaderStart + "comment " + std::string(16 << 20, 'c') + "\n", kLongLine, {}},
        FailingCase{"LongBodyLine", header(3, kXyz, 1) + "0 0 0" + std::string(16 << 20, ' ') + "\n", kLongLine,
                    kTriangleCounts},
        FailingCase{"NegativeFaceCount",
                    kHeaderStart + "element vertex 3\nproperty float x\nelement face -1\nend_header\n"
                        + kTriangleVertices + "3 0 1 2\n",
                    "Mesh::LoadPly - Unexpected end of file",
                    {"Vertices: 3", "Properties: 1", "Triangles: 18446744073709551615"}}),
    [](const ::testing::TestParamInfo<FailingCase>& info) { return std::string(info.param.name); });

// The header is searched from the start twice: a pipe is refused, and an
// endless device ends at the line bound.
TEST(MeshPlyReader, StreamsThatAreNoFiles)
{
    TempDir dir;
    const std::string pipe = dir.path("pipe.ply");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string text = header(3, kXyz, 1) + kTriangleVertices + "3 0 1 2\n";
    // The reader may close the pipe before the text is written: no SIGPIPE.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // Opening a pipe blocks until the other end is opened too, so writing needs its own thread; on
    // one thread the test would hang. The lambda holds text and pipe by reference, so it has to be
    // joined before they go out of scope.
    std::thread writer([&] {
        const int fd = open(pipe.c_str(), O_WRONLY);
        (void)!write(fd, text.data(), text.size());
        close(fd);
    });
    EXPECT_EQ(load(pipe).error, "Mesh::LoadPly - Cannot seek in the file (a pipe?)");
    // The join comes before the old handler returns: a late write to the closed pipe could
    // otherwise raise SIGPIPE and end the test program.
    writer.join();
    std::signal(SIGPIPE, previous);

    // The device delivers zero bytes without end and never a line feed, so reading stops at the
    // length bound before the first line can be compared.
    const std::string zero = dir.path("zero.ply");
    std::filesystem::create_symlink("/dev/zero", zero);
    EXPECT_EQ(load(zero).error, kLongLine);
}

TEST(MeshPlyReader, MissingFileIsReported)
{
    TempDir dir;
    const LoadResult result = load(dir.path("absent.ply"));
    EXPECT_EQ(result.error, "Mesh::LoadPly - No such file!");
    EXPECT_TRUE(result.out.empty());
}

// Expected arrays are flat: three floats per vertex and normal, two per texture coordinate, three
// indices per triangle. The unique_ptr members make the type move-only, which is why the suite is
// given pointers to cases instead of copies.
struct ReadCase {
    const char* name;
    std::string text;
    Lines out;
    Floats vertices;
    std::unique_ptr<Floats> normals;    // null: the mesh has none
    std::unique_ptr<Floats> texCoords;  // null: the mesh has none
    Indices indices;
};

// Prints the name in place of the pointer's address, which could differ from run to run.
void PrintTo(const ReadCase* c, std::ostream* os) { *os << c->name; }

std::unique_ptr<Floats> floats(Floats values) { return std::make_unique<Floats>(std::move(values)); }

// Returns pointers into a static table, which stay valid after the function has returned, when
// GoogleTest runs the cases. In the rows with failed values, "1 abc 3" gives 1, 0, 0, because
// after abc the stream stays failed and the 3 is lost too. "3 1.9 2 1" gives the indices 1, 0, 0,
// because the integer read stops at the point and ".9" then fails. 1e39 is beyond a float and
// gives FLT_MAX, after which the rest of its line is 0 as well.
std::vector<const ReadCase*> readCases()
{
    // One case a few lines, laid out by hand as a table.
    // clang-format off
    static const ReadCase cases[] = {
        {"PositionsOnly", header(3, kXyz, 1) + kTriangleVertices + "3 0 1 2\n", kTriangleCounts,
         {0, 0, 0, 1, 0, 0, 0, 1, 0}, nullptr, nullptr, {0, 1, 2}},
        {"SixPropertiesGiveNormals", header(2, kXyzNormal, 0) + "1 2 3 4 5 6\n7 8 9 10 11 12\n",
         {"Vertices: 2", "Properties: 6", "Triangles: 0"},
         {1, 2, 3, 7, 8, 9}, floats({4, 5, 6, 10, 11, 12}), nullptr, {}},
        {"ColourPropertiesAreTakenAsNormals",
         header(1, {"property float x", "property float y", "property float z", "property uchar red",
                    "property uchar green", "property uchar blue"}, 0) + "1 2 3 255 128 0\n",
         {"Vertices: 1", "Properties: 6", "Triangles: 0"},
         {1, 2, 3}, floats({255, 128, 0}), nullptr, {}},
        {"SevenPropertiesGiveNoTexCoords",
         header(1, {"property float x", "property float y", "property float z", "property float nx",
                    "property float ny", "property float nz", "property float s"}, 0) + "1 2 3 4 5 6 7\n",
         {"Vertices: 1", "Properties: 7", "Triangles: 0"},
         {1, 2, 3}, floats({4, 5, 6}), nullptr, {}},
        {"OneTexturedTriangle",
         header(3, kXyzNormalSt, 1) + "0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n0 1 0 0 0 1 0 1\n3 2 1 0\n",
         {"Vertices: 3", "Properties: 8", "Triangles: 1"},
         {0, 0, 0, 1, 0, 0, 0, 1, 0}, floats({0, 0, 1, 0, 0, 1, 0, 0, 1}), floats({0, 0, 1, 0, 0, 1}),
         {2, 1, 0}},
        {"NinePropertiesReadTheFirstEight",
         header(1, [] { Lines p = kXyzNormalSt; p.push_back("property float quality"); return p; }(), 0) +
             "1 2 3 4 5 6 7 8 9\n",
         {"Vertices: 1", "Properties: 9", "Triangles: 0"},
         {1, 2, 3}, floats({4, 5, 6}), floats({7, 8}), {}},
        {"CommentEndsThePropertyCount",
         header(1, {"property float x", "property float y", "property float z", "property float nx",
                    "property float ny", "property float nz", "comment texture next",
                    "property float s", "property float t"}, 0) + "1 2 3 4 5 6 7 8\n",
         {"Vertices: 1", "Properties: 6", "Triangles: 0"},
         {1, 2, 3}, floats({4, 5, 6}), nullptr, {}},
        {"NoVertexElement", kHeaderStart + "comment nothing here\nend_header\n", {},
         {}, nullptr, nullptr, {}},
        {"ValuesAfterTheNeededOnesAreIgnored",
         header(3, kXyz, 1) + "0 0 0 9\n1 0 0 9 9\n0 1 0\n3 0 1 2 7 7\n", kTriangleCounts,
         {0, 0, 0, 1, 0, 0, 0, 1, 0}, nullptr, nullptr, {0, 1, 2}},
        {"StreamNumberForms",
         header(2, kXyz, 0) + "+1.5 .5 5.\n  1e3 -0 2.5\r\n",
         {"Vertices: 2", "Properties: 3", "Triangles: 0"},
         {1.5f, 0.5f, 5.0f, 1000.0f, -0.0f, 2.5f}, nullptr, nullptr, {}},
        {"LastLineWithoutLineFeed", header(3, kXyz, 1) + kTriangleVertices + "3 0 1 2",
         kTriangleCounts, {0, 0, 0, 1, 0, 0, 0, 1, 0}, nullptr, nullptr, {0, 1, 2}},
        // A value that fails to extract is 0, and so is every later value of
        // its line; the stream keeps its saturated value on overflow.
        {"FailedValuesAreZero",
         header(6, kXyzNormalSt, 0) +
             "1 abc 3 4 5 6 7 8\n1 2\n\nnan 2 3 4 5 6 7 8\n1e39 2 3 4 5 6 7 8\n-1e39 1e 3 4 5 6 7 8\n",
         {"Vertices: 6", "Properties: 8", "Triangles: 0"},
         {1, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, FLT_MAX, 0, 0, -FLT_MAX, 0, 0},
         floats(Floats(18, 0.0f)), floats(Floats(12, 0.0f)), {}},
        {"FailedIndicesAreZero", header(3, kXyz, 3) + kTriangleVertices + "3 2 1\n3 2 x 1\n3 1.9 2 1\n",
         {"Vertices: 3", "Properties: 3", "Triangles: 3"},
         {0, 0, 0, 1, 0, 0, 0, 1, 0}, nullptr, nullptr, {2, 1, 0, 2, 0, 0, 1, 0, 0}},
    };
    // clang-format on
    std::vector<const ReadCase*> pointers;
    // Takes references, so that the stored addresses are those of the table and not of a loop
    // copy.
    for (const ReadCase& c : cases)
        pointers.push_back(&c);
    return pointers;
}

class MeshPlyReaderContent : public ::testing::TestWithParam<const ReadCase*> {
protected:
    TempDir dir;
};

// Null and empty are different results: a null expected demands a null actual, otherwise sizes and
// then elements must match. The ASSERT lines leave just this helper; the calling test goes on.
void expectArray(const std::vector<float>* actual, const Floats* expected, const char* what)
{
    if (!expected) {
        EXPECT_EQ(actual, nullptr) << what;
        return;
    }
    ASSERT_NE(actual, nullptr) << what;
    ASSERT_EQ(actual->size(), expected->size()) << what;
    for (std::size_t i = 0; i < expected->size(); ++i) {
        EXPECT_EQ((*actual)[i], (*expected)[i]) << what << " [" << i << "]";
        // -0.0f == 0.0f holds, so the comparison above can't tell them apart; the sign bit shows
        // whether a -0 in the text was kept.
        EXPECT_EQ(std::signbit((*actual)[i]), std::signbit((*expected)[i])) << what << " [" << i << "]";
    }
}

TEST_P(MeshPlyReaderContent, ReadsCountsAndArrays)
{
    const ReadCase& c = *GetParam();
    const LoadResult result = load(dir.write("model.ply", c.text));
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.out, c.out);
    const Mesh& mesh = *result.mesh;
    EXPECT_EQ(mesh.NumVertices(), c.vertices.size() / 3);
    EXPECT_EQ(mesh.NumTriangles(), c.indices.size() / 3);
    // This address is never null, so the vertex array must exist even in the case without
    // vertices, where it is empty. The index array below must exist in the same way for files
    // without faces.
    expectArray(mesh.Vertices(), &c.vertices, "vertices");
    expectArray(mesh.Normals(), c.normals.get(), "normals");
    expectArray(mesh.TexCoords(), c.texCoords.get(), "texture coordinates");
    ASSERT_NE(mesh.Indices(), nullptr);
    EXPECT_EQ(*mesh.Indices(), c.indices);
    // LoadPLY on its own computes no tangents, even when normals and texture coordinates are both
    // there.
    EXPECT_EQ(mesh.Tangents(), nullptr);
}

// The case names become part of the test names, so each has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, MeshPlyReaderContent, ::testing::ValuesIn(readCases()),
                         [](const ::testing::TestParamInfo<const ReadCase*>& info) {
                             return std::string(info.param->name);
                         });

TEST(MeshPlyReader, ReadingAgainReplacesTheEarlierMesh)
{
    TempDir dir;
    Mesh mesh;
    // Eight columns fill normals and texture coordinates first, so the second read, with three
    // columns, has something to remove.
    mesh.LoadPLY(dir.write("a.ply", header(2, kXyzNormalSt, 0) + "1 2 3 4 5 6 7 8\n1 2 3 4 5 6 7 8\n").c_str());
    StdCapture quiet;
    mesh.LoadPLY(dir.write("b.ply", header(1, kXyz, 0) + "9 8 7\n").c_str());
    EXPECT_EQ(mesh.NumVertices(), 1u);
    EXPECT_EQ(*mesh.Vertices(), (Floats{9, 8, 7}));
    EXPECT_EQ(mesh.Normals(), nullptr);
    EXPECT_EQ(mesh.TexCoords(), nullptr);
}

// The extension is checked on the name alone, before anything is printed or
// opened, even when the file exists and is a valid PLY file.
TEST(MeshConstruction, NameWithoutPlyExtensionIsRefusedBeforeTheFileIsOpened)
{
    TempDir dir;
    // The four names have another extension, upper case, an underscore for the dot, and no dot at
    // all.
    for (const char* name : {"model.txt", "model.PLY", "model_ply", "ply"}) {
        const std::string path = dir.write(name, header(3, kXyz, 1) + kTriangleVertices + "3 0 1 2\n");
        StdCapture capture;
        try {
            Mesh mesh(path);
            ADD_FAILURE() << name << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Mesh::Mesh - unrecognized file extension") << name;
        }
        EXPECT_EQ(capture.out(), "") << name;
        EXPECT_EQ(capture.err(), "") << name;
    }
}

TEST(MeshConstruction, ReadErrorsPassThroughAfterTheLoadingLine)
{
    TempDir dir;
    const std::string missing = dir.path("missing.ply");
    // This name has .ply in the middle and .txt at its end, and is expected to be read: the error
    // comes from the four-cornered face and not from the name.
    const std::string quad = dir.write("quad.ply.txt", header(4, kXyz, 1) + "0 0 0\n1 0 0\n1 1 0\n0 1 0\n4 0 1 2 3\n");
    const struct {
        std::string path;
        const char* message;
        Lines out;
    } cases[] = {
        {missing, "Mesh::LoadPly - No such file!", {"Mesh: Loading " + missing}},
        {quad,
         "Mesh::LoadPly - Not a triangular face",
         {"Mesh: Loading " + quad, "Vertices: 4", "Properties: 3", "Triangles: 1"}},
    };
    for (const auto& c : cases) {
        StdCapture capture;
        try {
            Mesh mesh(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const std::domain_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // No line with the loading time follows, since the exception leaves the constructor before
        // the time is printed.
        EXPECT_EQ(capture.outLines(), c.out);
        EXPECT_EQ(capture.err(), "");
    }
}

}  // namespace
