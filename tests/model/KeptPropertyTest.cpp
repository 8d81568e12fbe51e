/*
 * Reads small models and checks the extra scalar per vertex that a reader keeps when asked for one
 * by name. The texts go straight to PlyReader through load, or are written to a temporary
 * directory and read by path through ModelFile. The kept values land in Model::scalars as doubles,
 * beside the positions, colours, normals and triangles, which must not change with the request. An
 * empty name keeps nothing, and a name that is no scalar vertex property throws
 * std::runtime_error. kHeader and kBody describe one shared file, so a change to them must be
 * carried into binaryFile and the expected values.
 */
#include "ModelFile.h"
#include "PlyReader.h"
#include "StlSample.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Doubles = std::vector<double>;

// Three vertices with a scalar of each kind around the attributes: an
// unsigned char, a float, colours, normals, and a list.
const std::string kHeader = "ply\nformat ascii 1.0\nelement vertex 3\n"
                            "property float x\nproperty float y\nproperty float z\n"
                            "property uchar intensity\nproperty float quality\n"
                            "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                            "property float nx\nproperty float ny\nproperty float nz\n"
                            "property list uchar int neighbours\n"
                            "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
// A vertex row has eleven scalars in header order and then its list, length first. The rows end in
// "1 2" (one item, 2), "2 0 2" (two items) and "0" (none), so the vertices differ in length and a
// reader cannot step by a fixed size.
const std::string kBody = "0 0 0 7 0.5 255 0 10 0 0 1 1 2\n"
                          "1 0 0 250 1e30 128 0 20 0 0 1 2 0 2\n"
                          "0 1 0 0 -3.25 0 0 30 0 0 1 0\n"
                          "3 0 1 2\n";

// The same records in binary, so both bodies are read, with a NaN for the
// 1e30 (which ASCII files cannot hold).
std::string binaryFile()
{
    std::string header = kHeader;
    header.replace(header.find("ascii"), 5, "binary_little_endian");
    std::string body;
    // Appends the bytes in the machine's own order, which matches the format named in the header
    // on a little-endian machine. Fields go in one by one, so no struct padding gets between them.
    auto put = [&body](const void* data, std::size_t bytes) { body.append(static_cast<const char*>(data), bytes); };
    const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const unsigned char intensity[3] = {7, 250, 0};
    const float quality[3] = {0.5f, NAN, -3.25f};
    const unsigned char colours[3][3] = {{255, 0, 10}, {128, 0, 20}, {0, 0, 30}};
    const std::vector<std::vector<int>> lists = {{2}, {0, 2}, {}};
    // The order must be that of the properties in kHeader, since a binary record has no
    // separators. Vertex 0 takes 12 + 1 + 4 + 3 + 12 + 1 + 4 = 37 bytes, and vertex 2, whose list
    // is empty, takes 33.
    for (int v = 0; v < 3; ++v) {
        put(positions[v], sizeof positions[v]);
        put(&intensity[v], 1);
        put(&quality[v], 4);
        put(colours[v], 3);
        const float normal[3] = {0, 0, 1};
        put(normal, sizeof normal);
        // Narrowed to one byte because the header declares the list length as uchar. Writing the
        // size_t itself would shift all that follows.
        const unsigned char count = static_cast<unsigned char>(lists[std::size_t(v)].size());
        put(&count, 1);
        for (int index : lists[std::size_t(v)])
            put(&index, 4);
    }
    const unsigned char three = 3;
    const int face[3] = {0, 1, 2};
    put(&three, 1);
    put(face, sizeof face);
    return header + body;
}

// Exceptions from Read pass through to the caller, which the test of refused names relies on.
Model load(const std::string& text, const std::string& keep)
{
    std::istringstream file(text);
    return PlyReader::Read(file, keep);
}

void expectValues(const Doubles& got, const Doubles& expected, const std::string& name)
{
    // Stops before the loop can index past the shorter vector. ASSERT leaves only this function,
    // so the calling test goes on to its next checks.
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // A NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(got[i])) << name << " vertex " << i;
        else
            EXPECT_EQ(got[i], expected[i]) << name << " vertex " << i;
    }
}

TEST(KeptProperty, PlyKeepsTheAskedScalarAsTheFileHasIt)
{
    const struct {
        const char* keep;
        // The 1e30 of quality is expected as double(1e30f): the property is declared float, so the
        // text is rounded to a float first and then widened, which is not the double 1e30.
        Doubles values;
    } cases[] = {
        {"intensity", {7, 250, 0}},
        {"quality", {0.5, double(1e30f), -3.25}},
        // Colour components are kept unscaled, normals as they are.
        {"red", {255, 128, 0}},
        {"blue", {10, 20, 30}},
        {"nz", {1, 1, 1}},
        {"y", {0, 0, 1}},
    };
    for (const std::string& text : {kHeader + kBody, binaryFile()}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.keep) + (text == kHeader + kBody ? " ascii" : " binary");
            const Model model = load(text, c.keep);
            Doubles expected = c.values;
            // The one expectation that depends on the format, as the two bodies differ in a single
            // value, the quality of vertex 1.
            if (name == "quality binary")
                expected[1] = NAN;
            expectValues(model.scalars, expected, name);
            // The attributes are read as without the request.
            EXPECT_EQ(model.colors.size(), 12u) << name;
            // The same 255 that is kept unscaled as "red" must still arrive here as 1.0. The
            // twelve colour numbers are four for each of the three vertices, though the file gives
            // only three components.
            EXPECT_FLOAT_EQ(model.colors[0], 1.0f) << name;
            EXPECT_EQ(model.normals.size(), 9u) << name;
            EXPECT_EQ(model.TriangleCount(), 1u) << name;
        }
        EXPECT_TRUE(load(text, "").scalars.empty()) << "nothing asked, nothing kept";
    }
}

TEST(KeptProperty, APropertyTheFileLacksIsRefusedNamingItsScalars)
{
    const std::string available = "; it has: x y z intensity quality red green blue nx ny nz";
    // The second name exists but is a list, and the third differs from a real property by its
    // capital, so lists do not qualify and case matters.
    for (const char* keep : {"temperature", "neighbours", "Intensity"}) {
        try {
            load(kHeader + kBody, keep);
            ADD_FAILURE() << keep << " was accepted";
        } catch (const std::runtime_error& e) {
            // The names come in file order with the list left out, so moving a property in kHeader
            // changes this message.
            EXPECT_EQ(std::string(e.what()),
                      "The file has no scalar vertex property '" + std::string(keep) + "'" + available);
        }
    }
}

TEST(KeptProperty, DoubleCoordinatesAreKeptAsTheFileHasThem)
{
    // Floats near ten million are 1 apart, so a detour through float would turn these x values
    // into 10000000 and 10000001. The file also has no face element, which must not be an error.
    const std::string text = "ply\nformat ascii 1.0\nelement vertex 2\nproperty double x\nproperty double y\n"
                             "property double z\nend_header\n10000000.5 1 2\n10000000.75 3 4\n";
    const Model model = load(text, "x");
    EXPECT_EQ(model.scalars, (Doubles{10000000.5, 10000000.75}));
}

// The kept property is a double whatever its type: a GPS time keeps its
// hundredths, a count of seconds beyond a float's 24 bits its units, and a
// double far beyond the float range is a value like any other (the
// attributes, kept in floats, still refuse one).
TEST(KeptProperty, TheKeptScalarKeepsEveryDigitOfItsType)
{
    const struct {
        const char* name;
        const char* type;
        Doubles values;
    } cases[] = {
        {"GPS time", "double", {1700000000.0, 1700000000.03, 1700000000.06}},
        {"beyond the float range", "double", {1e300, -1e300, 2.5e-300}},
        {"seconds as uint", "uint", {4294967295.0, 4294967294.0, 16777217.0}},
        {"int", "int", {-2147483647.0, 16777217.0, 16777219.0}},
        {"a float", "float", {0.1f, 16777216.0f, -3.5f}},
    };
    for (const auto& c : cases) {
        std::string header = std::string("ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n")
                             + "property float y\nproperty float z\nproperty " + c.type + " value\nend_header\n";
        std::string body;
        for (int v = 0; v < 3; ++v) {
            char line[80];
            // Seventeen significant digits bring any double back exactly. Whole numbers of this
            // size print without point or exponent, so the same format also suits the int and uint
            // properties.
            std::snprintf(line, sizeof line, "%d 0 0 %.17g\n", v, c.values[std::size_t(v)]);
            body += line;
        }
        // Copied before any values are added, so the binary file shares the header alone. The
        // value goes last in each record because its property is declared last.
        std::string binary = header;
        binary.replace(binary.find("ascii"), 5, "binary_little_endian");
        for (int v = 0; v < 3; ++v) {
            const float position[3] = {float(v), 0, 0};
            binary.append(reinterpret_cast<const char*>(position), sizeof position);
            const double value = c.values[std::size_t(v)];
            if (std::string(c.type) == "double")
                binary.append(reinterpret_cast<const char*>(&value), 8);
            if (std::string(c.type) == "float") {
                const float single = float(value);
                binary.append(reinterpret_cast<const char*>(&single), 4);
            }
            if (std::string(c.type) == "uint") {
                const std::uint32_t whole = std::uint32_t(value);
                binary.append(reinterpret_cast<const char*>(&whole), 4);
            }
            if (std::string(c.type) == "int") {
                const std::int32_t whole = std::int32_t(value);
                binary.append(reinterpret_cast<const char*>(&whole), 4);
            }
        }
        // Whole vectors are compared exactly, which is enough here as no row holds a NaN.
        EXPECT_EQ(load(header + body, "value").scalars, c.values) << c.name << " ascii";
        EXPECT_EQ(load(binary, "value").scalars, c.values) << c.name << " binary";
    }
}

TEST(KeptProperty, EveryFormatHasItsCoordinatesAndOnlyThem)
{
    TempDir dir;
    const std::string stl = dir.write("cube.stl", StlSample::Binary(StlSample::Cube()));
    const std::string obj = dir.write("tri.obj", "v 0 0 0\nv 2 0 -1\nv 0 3 0\nf 1 2 3\n");
    const std::string ply = dir.write("tri.ply", kHeader + kBody);
    for (const std::string& path : {stl, obj, ply}) {
        for (int axis = 0; axis < 3; ++axis) {
            // Makes the names "x", "y" and "z" from the axis number, as the three letters are
            // neighbours in the character set.
            const std::string name(1, char('x' + axis));
            const Model model = ModelFile::Read(path, name);
            // Ends the test on a wrong size, so that the loop below never reads past the scalars.
            ASSERT_EQ(model.scalars.size(), model.vertexCount) << path << " " << name;
            // Coordinates lie as x, y, z for one vertex after another: y of vertex 1 is at 3 * 1 +
            // 1 = 4.
            for (std::size_t i = 0; i < model.vertexCount; ++i)
                EXPECT_EQ(model.scalars[i], model.Coordinate(3 * i + std::size_t(axis)))
                    << path << " " << name << " vertex " << i;
        }
    }
    // Files without named properties are refused in the same words as a PLY file, with the three
    // coordinates as the whole choice.
    for (const std::string& path : {stl, obj}) {
        try {
            ModelFile::Read(path, "intensity");
            ADD_FAILURE() << path << ": intensity was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "The file has no scalar vertex property 'intensity'; it has: x y z");
        }
    }
    EXPECT_EQ(ModelFile::Read(ply, "quality").scalars.size(), 3u);
}

}  // namespace
