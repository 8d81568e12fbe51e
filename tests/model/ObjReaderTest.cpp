#include "ObjMaterialFiles.h"
#include "ObjReader.h"
#include "ObjTextScan.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Floats = std::vector<float>;
using Indices = std::vector<std::uint32_t>;

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

std::string Repeat(const std::string& text, std::size_t times)
{
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// Files of one test in a folder of their own; names may hold subfolders.
class ObjFiles {
public:
    std::string write(const std::string& name, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir.path(name)).parent_path());
        return m_dir.write(name, text);
    }
    std::string path(const std::string& name) const { return m_dir.path(name); }
    Model read(const std::string& text) const { return ObjReader::Read(write("model.obj", text)); }

private:
    TempDir m_dir;
};

std::string ReadError(const std::string& path)
{
    try {
        ObjReader::Read(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

bool AnyWarningHas(const Model& model, const std::string& part)
{
    return std::any_of(model.warnings.begin(), model.warnings.end(),
                       [&](const std::string& w) { return w.find(part) != std::string::npos; });
}

struct BrokenCase {
    const char* name;
    std::string text;
    const char* message;  // a part of the error's message
};

TEST(ObjReader, MalformedFilesFailWithAMessageThatNamesTheProblem)
{
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 251);
    const BrokenCase cases[] = {
        {"empty", "", "no vertices"},
        {"binary garbage", garbage, "no vertices"},
        {"faces without vertices", "f 1 2 3\n", "does not have"},
        {"index 0", kTriangle + "f 0 1 2\n", "line 4"},
        {"index beyond the vertices", kTriangle + "f 1 2 9\n", "does not have"},
        {"quad beyond the vertices", kTriangle + "f 1 2 3 9\n", "does not have"},
        {"pentagon beyond the vertices", kTriangle + "v 1 1 0\nf 1 2 3 4 -9\n", "before the first"},
        {"relative index before the first vertex", kTriangle + "f -1 -2 -4\n", "before the first"},
        {"normal beyond the normals", kTriangle + "vn 0 0 1\nf 1//1 2//1 3//2\n", "does not have"},
        {"relative texture coordinate before the first", kTriangle + "vt 0 0\nf 1/1 2/1 3/-3\n", "before the first"},
        {"point beyond the vertices", kTriangle + "p 1 5\n", "vertex 5 of 3"},
        {"point index 0", kTriangle + "p 0\n", "line 4"},
        {"face of too many corners", kTriangle + "f" + Repeat(" 1", 2000) + "\n", "a face of 2000 corners"},
        {"overlong line", kTriangle + "# " + std::string(ObjTextScan::kMaxLineBytes, 'x') + "\n" + "f 1 2 3\n",
         "line 4 is longer than"},
        // Big faces of one-digit corners: far more parser memory than text.
        {"parser memory out of proportion", "v 0 0 0\n" + Repeat("f" + Repeat(" 1", 1000) + "\n", 1600), "MiB allowed"},
    };
    ObjFiles files;
    for (const BrokenCase& c : cases) {
        const std::string error = ReadError(files.write("broken.obj", c.text));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": \"" << error << "\"";
    }
    EXPECT_NE(ReadError(files.path("missing.obj")).find("cannot open"), std::string::npos);
    files.write("folder/inside.obj", kTriangle);
    EXPECT_NE(ReadError(files.path("folder")).find("folder"), std::string::npos);
}

struct LenientCase {
    const char* name;
    std::string text;
    std::size_t vertices;
    std::size_t triangles;
    const char* warning;  // a part of one warning; empty: none at all
};

// Files that real programs write with small faults, read as far as they go.
TEST(ObjReader, FaultyButReadableFilesLoadWithAWarning)
{
    const LenientCase cases[] = {
        {"a face of two corners", kTriangle + "f 1 2\nf 1 2 3\n", 3, 1, "Degenerated face"},
        {"only faces of one and two corners", kTriangle + "f 1\nf 1 2\n", 3, 0, "Degenerated face"},
        {"truncated last line", kTriangle + "f 1 2 3\nv 1 1", 3, 1, ""},
        {"unreadable numbers read as 0", "v abc 0 0\nv 1 nan 0\nv 0 1 1e\nf 1 2 3\n", 3, 1, ""},
        {"line elements", kTriangle + "l 1 2 3\nf 1 2 3\n", 3, 1, "1 line elements (l) are not drawn"},
        {"huge tag counts", kTriangle + "t crease 8192/8192/8192 1 2\nf 1 2 3\n", 3, 1, ""},
        {"material library missing", "mtllib nowhere.mtl\nusemtl red\n" + kTriangle + "f 1 2 3\n", 3, 1,
         "nowhere.mtl: cannot open"},
        {"repeated unknown materials", Repeat("usemtl red\n", 3) + kTriangle + "f 1 2 3\n", 3, 1,
         "material [ 'red' ] not found in .mtl (3 times)"},
        {"material library is a device", "mtllib /dev/zero\n" + kTriangle + "f 1 2 3\n", 3, 1, "not a regular file"},
        {"material library escaping upwards", "mtllib ../../../../../../../../etc/hostname\n" + kTriangle + "f 1 2 3\n",
         3, 1, ""},
        {"some corners without normal", kTriangle + "vn 0 0 1\nf 1//1 2//1 3\n", 3, 1, "1 of 3 corners have no normal"},
        {"windows line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", 3, 1, ""},
        {"old mac line ends", "v 0 0 0\rv 1 0 0\rv 0 1 0\rf 1 2 3\r", 3, 1, ""},
        {"byte order mark", "\xEF\xBB\xBF" + kTriangle + "f 1 2 3\n", 3, 1, ""},
        {"byte order mark before a library", "\xEF\xBB\xBFmtllib nowhere.mtl\n" + kTriangle + "f 1 2 3\n", 3, 1,
         "nowhere.mtl: cannot open"},
    };
    ObjFiles files;
    for (const LenientCase& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        ASSERT_NO_THROW(model = ObjReader::Read(files.write("lenient.obj", c.text)));
        EXPECT_EQ(model.vertexCount, c.vertices);
        EXPECT_EQ(model.TriangleCount(), c.triangles);
        if (std::string(c.warning).empty())
            EXPECT_TRUE(model.warnings.empty()) << ::testing::PrintToString(model.warnings);
        else
            EXPECT_TRUE(AnyWarningHas(model, c.warning)) << ::testing::PrintToString(model.warnings);
    }
}

// A library is looked for once: a file naming missing ones over and over
// gets a warning for each of the first few, not one per name.
TEST(ObjReader, MaterialLibrariesAreTriedOnceAndOnlySoMany)
{
    ObjFiles files;
    files.write("found.mtl", "newmtl red\nKd 1 0 0\n");
    std::string names;
    for (int i = 0; i < 5000; ++i)
        names += " missing" + std::to_string(i) + ".mtl";
    const std::string text = Repeat("mtllib found.mtl\n", 3) + Repeat("mtllib gone.mtl\n", 5000) + "mtllib" + names
                             + "\nusemtl red\n" + kTriangle + "f 1 2 3\n";
    const Model model = files.read(text);
    ASSERT_EQ(model.groups.size(), 1u);
    EXPECT_EQ(model.groups[0].diffuse[1], 0.0f);
    EXPECT_LE(model.warnings.size(), ObjMaterialFiles::kMaxLibraries + 1) << model.warnings.size();
    EXPECT_TRUE(AnyWarningHas(model, "gone.mtl: cannot open"));
    EXPECT_TRUE(AnyWarningHas(model, "more than 100 material libraries; the others are not opened"));
}

// A new unknown material on every line is a warning for the first few.
TEST(ObjReader, ParserWarningsOfEveryLineAreCountedNotListed)
{
    std::string uses;
    for (int i = 0; i < 20000; ++i)
        uses += "usemtl m" + std::to_string(i) + "\n";
    const Model model = ObjFiles().read(uses + kTriangle + "f 1 2 3\n");
    EXPECT_EQ(model.TriangleCount(), 1u);
    ASSERT_EQ(model.warnings.size(), 11u) << ::testing::PrintToString(model.warnings);
    EXPECT_EQ(model.warnings[0], "material [ 'm0' ] not found in .mtl");
    EXPECT_EQ(model.warnings[10], "19990 more warnings of the OBJ parser");
}

// The eight corners of a unit cube, its six face normals and quads.
const std::string kCubeCorners = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n";
const std::string kCubeNormals = "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n";
const char* const kCubeQuads[6] = {"1 4 3 2", "5 6 7 8", "1 2 6 5", "4 8 7 3", "1 5 8 4", "2 3 7 6"};

std::string CubeWithNormals()
{
    std::string text = kCubeCorners + kCubeNormals;
    for (int face = 0; face < 6; ++face) {
        text += "f";
        std::string corner;
        for (char c : std::string(kCubeQuads[face]) + " ")
            if (c == ' ') {
                text += " " + corner + "//" + std::to_string(face + 1);
                corner.clear();
            } else
                corner += c;
        text += "\n";
    }
    return text;
}

TEST(ObjReader, CornersAreWeldedByTheirPositionNormalAndTextureCoordinate)
{
    ObjFiles files;
    const Model withNormals = files.read(CubeWithNormals());
    EXPECT_EQ(withNormals.TriangleCount(), 12u);
    EXPECT_EQ(withNormals.vertexCount, 24u) << "each corner once per face normal";
    ASSERT_EQ(withNormals.normals.size(), 3 * withNormals.vertexCount);
    ASSERT_EQ(withNormals.positions.size(), 3 * withNormals.vertexCount);
    // Every triangle's corners carry its face's normal.
    for (std::size_t t = 0; t < withNormals.TriangleCount(); ++t) {
        const std::uint32_t* corner = &withNormals.triangles[3 * t];
        for (int k = 1; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(withNormals.normals[3 * corner[k] + axis], withNormals.normals[3 * corner[0] + axis]);
    }

    std::string positionsOnly = kCubeCorners;
    for (const char* quad : kCubeQuads)
        positionsOnly += std::string("f ") + quad + "\n";
    const Model shared = files.read(positionsOnly);
    EXPECT_EQ(shared.vertexCount, 8u) << "shared corners stay shared";
    EXPECT_EQ(shared.TriangleCount(), 12u);
    EXPECT_FALSE(shared.HasNormals());
    EXPECT_TRUE(shared.groups.empty());
    EXPECT_STREQ(shared.FormatName(), "obj");
}

TEST(ObjReader, RelativeIndicesTextureCoordinatesAndPolygons)
{
    ObjFiles files;
    // A pentagon after a triangle, by relative indices, with texture
    // coordinates on some corners only.
    const Model model = files.read(kTriangle + "vt 0.25 0.75\nf -3/1 -2/1 -1\n"
                                   + "v 2 0 0\nv 3 0 0\nv 3 1 0\nv 2.5 2 0\nv 2 1 0\nf -5 -4 -3 -2 -1\n");
    EXPECT_EQ(model.TriangleCount(), 1u + 3u);
    EXPECT_EQ(model.vertexCount, 8u);
    ASSERT_EQ(model.texCoords.size(), 2 * model.vertexCount);
    EXPECT_EQ(Floats(model.texCoords.begin(), model.texCoords.begin() + 6), (Floats{0.25f, 0.75f, 0.25f, 0.75f, 0, 0}));
    EXPECT_EQ(model.AttributeList(), "positions texcoords");
    for (std::uint32_t index : model.triangles)
        EXPECT_LT(index, model.vertexCount);
}

TEST(ObjReader, VertexColoursWhenEveryVertexHasOne)
{
    ObjFiles files;
    const Model coloured = files.read("v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 0.5\nf 1 2 3\n");
    EXPECT_EQ(coloured.colors, (Floats{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0.5f, 1}));
    EXPECT_FALSE(coloured.hasAlpha);

    const Model partly = files.read("v 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0 0 0 0.5\nf 1 2 3\n");
    EXPECT_FALSE(partly.HasColors());
}

TEST(ObjReader, PointElementsOrBareVerticesMakeAPointCloud)
{
    ObjFiles files;
    const Model bare = files.read("v 0 0 0 1 1 0\nv 1 0 0 1 1 0\nv 0 1 0 1 1 0\nv 5 5 5 1 1 0\n");
    EXPECT_TRUE(bare.IsPointCloud());
    EXPECT_EQ(bare.vertexCount, 4u);
    EXPECT_EQ(bare.positions[9], 5.0f);
    EXPECT_EQ(bare.colors.size(), 16u);

    const Model points = files.read(kTriangle + "v 7 7 7\np 2 4\np -1\n");
    EXPECT_TRUE(points.IsPointCloud());
    EXPECT_EQ(points.positions, (Floats{1, 0, 0, 7, 7, 7}));
}

// Two materials of a library in a subfolder, the faces of each interleaved
// with the other's and with faces without a material.
TEST(ObjReader, MaterialsBecomeGroupsOfConsecutiveTriangles)
{
    ObjFiles files;
    files.write("lib/parts.mtl", "newmtl red\nKd 1 0 0\n\nnewmtl wood\nKd 0.5 0.25 2\n"
                                 "map_Kd -s 1 1 1 -clamp on images\\grain.png\n"
                                 "newmtl lost\nKd 0 0 1\nmap_Kd no_such.png\n");
    files.write("lib/images/grain.png", "not decoded by the reader");
    const Model model = files.read("mtllib lib/parts.mtl\n" + kCubeCorners
                                   + "f 1 2 3\nusemtl wood\nf 1 3 4\nusemtl red\nf 5 6 7\nusemtl wood\nf 5 7 8\n"
                                     "usemtl lost\nf 1 2 6\nusemtl unknown\nf 2 3 7\n");
    ASSERT_EQ(model.TriangleCount(), 6u);
    ASSERT_EQ(model.groups.size(), 4u);
    // Without a material first, then in the library's order.
    const MaterialGroup& none = model.groups[0];
    EXPECT_FALSE(none.hasMaterial);
    EXPECT_EQ(none.firstTriangle, 0u);
    EXPECT_EQ(none.triangleCount, 2u);
    const MaterialGroup& red = model.groups[1];
    EXPECT_TRUE(red.hasMaterial);
    EXPECT_EQ(red.firstTriangle, 2u);
    EXPECT_EQ(red.triangleCount, 1u);
    EXPECT_EQ((Floats{red.diffuse[0], red.diffuse[1], red.diffuse[2]}), (Floats{1, 0, 0}));
    EXPECT_TRUE(red.texture.empty());
    const MaterialGroup& wood = model.groups[2];
    EXPECT_EQ(wood.firstTriangle, 3u);
    EXPECT_EQ(wood.triangleCount, 2u);
    EXPECT_EQ((Floats{wood.diffuse[0], wood.diffuse[1], wood.diffuse[2]}), (Floats{0.5f, 0.25f, 1}))
        << "colours are clamped to [0, 1]";
    EXPECT_EQ(wood.texture, files.path("lib") + "/images/grain.png");
    const MaterialGroup& lost = model.groups[3];
    EXPECT_EQ(lost.firstTriangle, 5u);
    EXPECT_TRUE(lost.texture.empty());
    EXPECT_TRUE(AnyWarningHas(model, "material lost: no image file")) << ::testing::PrintToString(model.warnings);
    EXPECT_TRUE(AnyWarningHas(model, "unknown")) << ::testing::PrintToString(model.warnings);
    // The groups keep the file's triangles: wood's first is 1 3 4.
    EXPECT_EQ(
        Floats(model.positions.begin() + 3 * model.triangles[9], model.positions.begin() + 3 * model.triangles[9] + 3),
        (Floats{0, 0, 0}));
    EXPECT_EQ(Floats(model.positions.begin() + 3 * model.triangles[11],
                     model.positions.begin() + 3 * model.triangles[11] + 3),
              (Floats{0, 1, 0}));
}

}  // namespace

// Faces whose materials are all missing are one group without a material,
// so that the file's texture coordinates pick up no image of the viewer's;
// a file that names no material has no groups.
TEST(ObjReader, FacesOfMissingMaterialsAreOneGroupWithoutMaterial)
{
    ObjFiles files;
    const std::string quad = kCubeCorners + "vt 0 0\nvt 1 0\nvt 1 1\n";
    const std::string cases[] = {"mtllib nowhere.mtl\nusemtl red\n", "usemtl red\n"};
    for (const std::string& materials : cases) {
        SCOPED_TRACE(materials);
        const Model model = files.read(materials + quad + "f 1/1 2/2 3/3\nf 1/1 3/3 4/2\n");
        EXPECT_TRUE(model.HasTexCoords());
        ASSERT_EQ(model.groups.size(), 1u);
        EXPECT_FALSE(model.groups[0].hasMaterial);
        EXPECT_EQ(model.groups[0].firstTriangle, 0u);
        EXPECT_EQ(model.groups[0].triangleCount, 2u);
        EXPECT_TRUE(model.groups[0].texture.empty());
    }
    EXPECT_TRUE(files.read(quad + "f 1/1 2/2 3/3\n").groups.empty());
}
