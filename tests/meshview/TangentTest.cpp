#include "Mesh.h"
#include "StdCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Corner {
    float x, y, z, s, t;
};

struct Expected {
    float x, y, z;
};

// Writes the corners and triangles as a textured PLY file and reads it
// back, with room for the tangents.
std::unique_ptr<Mesh> texturedMesh(const std::vector<Corner>& corners, const std::vector<std::uint32_t>& indices)
{
    std::ostringstream text;
    text << "ply\nformat ascii 1.0\nelement vertex " << corners.size() << "\n";
    for (const char* name : {"x", "y", "z", "nx", "ny", "nz", "s", "t"})
        text << "property float " << name << "\n";
    text << "element face " << indices.size() / 3 << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const Corner& c : corners)
        text << c.x << " " << c.y << " " << c.z << " 0 0 1 " << c.s << " " << c.t << "\n";
    for (std::size_t i = 0; i < indices.size(); i += 3)
        text << "3 " << indices[i] << " " << indices[i + 1] << " " << indices[i + 2] << "\n";

    TempDir dir;
    auto mesh = std::make_unique<Mesh>();
    StdCapture quiet;
    mesh->LoadPLY(dir.write("mesh.ply", text.str()).c_str());
    mesh->CreateTangents();
    return mesh;
}

struct TangentCase {
    const char* name;
    std::vector<Corner> corners;
    std::vector<std::uint32_t> indices;
    std::vector<Expected> tangents;  // one per vertex
};

using Implementation = void (Mesh::*)();

struct NamedImplementation {
    const char* name;
    Implementation run;
};

void PrintTo(const NamedImplementation& implementation, std::ostream* os) { *os << implementation.name; }

const NamedImplementation kImplementations[] = {
    {"Classes", &Mesh::ClassTangents},
    {"Arrays", &Mesh::CalcTangents},
};

// The triangle P0 = (0,0,0), P1 = (1,0,0), P2 = (0,1,0) with (s,t) at P1
// varied, and variations of it.
const TangentCase kCases[] = {
    {"UnitTriangle", {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}}, {0, 1, 2}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
    {"MirroredSReversesTheTangent",
     {{0, 0, 0, 0, 0}, {1, 0, 0, -1, 0}, {0, 1, 0, 0, 1}},
     {0, 1, 2},
     {{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}}},
    {"StretchedSIsNormalised",
     {{0, 0, 0, 0, 0}, {1, 0, 0, 2, 0}, {0, 1, 0, 0, 1}},
     {0, 1, 2},
     {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
    {"TangentLiesAlongTheEdgeWhereOnlySGrows",
     {{0, 0, 0, 0, 0}, {3, 4, 0, 1, 0}, {0, 0, 1, 0, 1}},
     {0, 1, 2},
     {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}}},
    // The second triangle, in which s grows along +y, overwrites the two
    // corners it shares with the first.
    {"SharedVertexTakesTheLastTriangle",
     {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 2, 0}},
     {0, 1, 2, 1, 3, 2},
     {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
    {"CollinearTexCoordsKeepThePreviousTangent",
     {{0, 0, 0, 0, 0}, {3, 4, 0, 1, 0}, {0, 0, 1, 0, 1}, {5, 5, 5, 0, 0}, {6, 5, 5, 1, 1}, {5, 6, 5, 2, 2}},
     {0, 1, 2, 3, 4, 5},
     {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}}},
    // Before the first triangle with a usable determinant there is no
    // direction: those corners get the zero vector, never NaN. A vertex that
    // no triangle uses keeps 0 as well.
    {"DegenerateFirstTriangleGetsZero",
     {{0, 0, 0, 0, 0},
      {1, 0, 0, 0, 0},
      {0, 1, 0, 0, 0},
      {0, 0, 0, 0, 0},
      {1, 0, 0, 1, 0},
      {0, 1, 0, 0, 1},
      {9, 9, 9, 0.5f, 0.5f}},
     {0, 1, 2, 3, 4, 5},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
    // The squared length of a tangent of a model at 1e-23 scale underflows
    // (9e-46 is a single subnormal step), of one at 1e20 scale it overflows;
    // either way the tangent still comes out of unit length.
    {"TinyModelIsNormalised",
     {{0, 0, 0, 0, 0}, {3e-23f, 4e-23f, 0, 1, 0}, {0, 0, 1e-23f, 0, 1}},
     {0, 1, 2},
     {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}}},
    {"HugeModelIsNormalised",
     {{0, 0, 0, 0, 0}, {3e20f, 4e20f, 0, 1, 0}, {0, 0, 1e20f, 0, 1}},
     {0, 1, 2},
     {{0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}, {0.6f, 0.8f, 0}}},
    // Where the float computation overflows, through 1 / det (a texture
    // area of 1e-40) or an edge (corners at +/-3e38), the tangent still
    // comes out of unit length instead of NaN.
    {"TinyTextureAreaIsNormalised",
     {{0, 0, 0, 0, 0}, {1, 0, 0, 1e-20f, 0}, {0, 1, 0, 0, 1e-20f}},
     {0, 1, 2},
     {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
    {"CornersNearTheFloatLimitAreNormalised",
     {{-3e38f, 0, 0, 0, 0}, {3e38f, 0, 0, 1, 0}, {-3e38f, 1, 0, 0, 1}},
     {0, 1, 2},
     {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
    // A regular triangle whose corners coincide has a zero tangent, even
    // after a regular triangle: it stays zero, never NaN.
    {"CoincidentCornersAfterARegularTriangleGetZero",
     {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {2, 2, 2, 0, 0}, {2, 2, 2, 1, 0}, {2, 2, 2, 0, 1}},
     {0, 1, 2, 3, 4, 5},
     {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
};

void PrintTo(const TangentCase* c, std::ostream* os) { *os << c->name; }

class TangentComputation : public ::testing::TestWithParam<std::tuple<const TangentCase*, NamedImplementation>> {};

TEST_P(TangentComputation, GivesTheExpectedTangentPerVertex)
{
    const TangentCase& c = *std::get<0>(GetParam());
    const Implementation run = std::get<1>(GetParam()).run;
    std::unique_ptr<Mesh> mesh = texturedMesh(c.corners, c.indices);
    (mesh.get()->*run)();

    const std::vector<float>& tangents = *mesh->Tangents();
    ASSERT_EQ(tangents.size(), 3 * c.tangents.size());
    for (std::size_t v = 0; v < c.tangents.size(); ++v) {
        const Expected& e = c.tangents[v];
        EXPECT_FLOAT_EQ(tangents[3 * v], e.x) << "vertex " << v;
        EXPECT_FLOAT_EQ(tangents[3 * v + 1], e.y) << "vertex " << v;
        EXPECT_FLOAT_EQ(tangents[3 * v + 2], e.z) << "vertex " << v;
    }
}

std::vector<const TangentCase*> tangentCases()
{
    std::vector<const TangentCase*> cases;
    for (const TangentCase& c : kCases)
        cases.push_back(&c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Triangles, TangentComputation,
                         ::testing::Combine(::testing::ValuesIn(tangentCases()), ::testing::ValuesIn(kImplementations)),
                         [](const ::testing::TestParamInfo<TangentComputation::ParamType>& info) {
                             return std::string(std::get<0>(info.param)->name) + "_" + std::get<1>(info.param).name;
                         });

// Distance in representable floats between two finite values of one sign.
std::int64_t ulpDistance(float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    return std::llabs(static_cast<std::int64_t>(ia) - ib);
}

// Both implementations on the shipped model: the same tangents up to the
// rounding of the two ways of normalising, every one of unit length.
TEST(TangentImplementations, AgreeOnTheCatModel)
{
    auto mesh = std::make_unique<Mesh>();
    {
        StdCapture quiet;
        mesh->LoadPLY(CORVALE_SOURCE_DIR "/models/cat.ply");
    }
    ASSERT_NE(mesh->TexCoords(), nullptr);
    ASSERT_GT(mesh->NumTriangles(), 1000u);

    mesh->CreateTangents();
    mesh->ClassTangents();
    const std::vector<float> withClasses = *mesh->Tangents();
    mesh->CreateTangents();
    mesh->CalcTangents();
    const std::vector<float>& withArrays = *mesh->Tangents();

    ASSERT_EQ(withClasses.size(), withArrays.size());
    std::size_t bitIdentical = 0;
    for (std::size_t v = 0; v < withClasses.size(); v += 3) {
        float squaredLength = 0.0f;
        for (std::size_t c = v; c < v + 3; ++c) {
            ASSERT_TRUE(std::isfinite(withClasses[c])) << "component " << c;
            if (withClasses[c] == withArrays[c])
                ++bitIdentical;
            else
                EXPECT_LE(ulpDistance(withClasses[c], withArrays[c]), 2) << "component " << c;
            squaredLength += withClasses[c] * withClasses[c];
        }
        EXPECT_NEAR(squaredLength, 1.0f, 1e-5f) << "vertex " << v / 3;
    }
    EXPECT_GT(bitIdentical, withClasses.size() / 2);
}

}  // namespace
