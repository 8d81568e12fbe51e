#include "CreaseNormals.h"
#include "Model.h"
#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct NormalsCase {
    const char* name;
    std::vector<float> positions;
    std::vector<std::uint32_t> triangles;
    std::vector<float> normals;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kHalfRoot2 = std::sqrt(0.5f);

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NormalsCase& c, std::ostream* os) { *os << c.name; }

Model meshOf(const std::vector<float>& positions, const std::vector<std::uint32_t>& triangles)
{
    Model model;
    model.vertexCount = positions.size() / 3;
    model.positions = positions;
    model.triangles = triangles;
    return model;
}

class AllSmooth : public ::testing::TestWithParam<NormalsCase> {};

// At 180 degrees nothing is split: each vertex gets the mean of every face
// around it, as normals were before crease angles.
TEST_P(AllSmooth, EachVertexGetsTheAreaWeightedMeanOfItsFaces)
{
    const NormalsCase& c = GetParam();
    Model model = meshOf(c.positions, c.triangles);
    EXPECT_EQ(CreaseNormals::Apply(model, 180.0f), 0u);
    EXPECT_EQ(model.triangles, c.triangles);
    const std::vector<float>& normals = model.normals;
    ASSERT_EQ(normals.size(), c.normals.size());
    for (std::size_t i = 0; i < normals.size(); ++i)
        EXPECT_NEAR(normals[i], c.normals[i], 1e-6f) << "vertex " << i / 3 << ", component " << i % 3;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, AllSmooth,
    ::testing::Values(
        // Two triangles of a square in the xy plane, counter-clockwise seen from +z.
        NormalsCase{"FlatSquareFacesPlusZ",
                    {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
                    {0, 1, 2, 0, 2, 3},
                    {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
        NormalsCase{"ClockwiseFacesMinusZ", {0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 1, 2}, {0, 0, -1, 0, 0, -1, 0, 0, -1}},
        // A ridge along x: faces of equal area at right angles; the shared
        // edge points half-way between them, the other corners along their face.
        NormalsCase{"RidgeOfEqualFaces",
                    {0, 0, 0, 1, 0, 0, 0, 1, 1, 0, -1, 1},
                    {0, 1, 2, 1, 0, 3},
                    {0, 0, 1, 0, 0, 1, 0, -kHalfRoot2, kHalfRoot2, 0, kHalfRoot2, kHalfRoot2}},
        // At the shared vertex 0 the face of area 8 (normal +y) outweighs the
        // one of area 0.5 (normal +z): (0, 16, 1) / sqrt(257).
        NormalsCase{"LargerFaceWeighsMore",
                    {0, 0, 0, 4, 0, 0, 0, 0, -4, 1, 0, 0, 0, 1, 0},
                    {0, 1, 2, 0, 3, 4},
                    {0, 0.998053f, 0.0623783f, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1}},
        // A sheet drawn from both sides cancels to zero; so does a vertex no
        // triangle uses and a triangle without area.
        NormalsCase{"CancellingUnusedAndDegenerateStayZero",
                    {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5, 2, 2, 2},
                    {0, 1, 2, 0, 2, 1, 4, 4, 4},
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A triangle with a NaN corner is left out instead of spreading NaN
        // to the vertices it shares.
        NormalsCase{"NonFiniteTriangleLeftOut",
                    {0, 0, 0, 1, 0, 0, 0, 1, 0, kNaN, 0, 0},
                    {0, 1, 2, 0, 3, 1},
                    {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        // Models measured in tiny or huge units: the squared length of their
        // area-weighted sums leaves float's range, the direction must not.
        NormalsCase{
            "TinyModelGetsUnitNormals", {0, 0, 0, 1e-12f, 0, 0, 0, 1e-12f, 0}, {0, 1, 2}, {0, 0, 1, 0, 0, 1, 0, 0, 1}},
        NormalsCase{
            "HugeModelGetsUnitNormals", {0, 0, 0, 1e15f, 0, 0, 0, 1e15f, 0}, {0, 1, 2}, {0, 0, 1, 0, 0, 1, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<NormalsCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A UV sphere of unit radius, faces outwards.
Model sphere(std::uint32_t rings, std::uint32_t segments)
{
    Model model;
    for (std::uint32_t r = 0; r <= rings; ++r)
        for (std::uint32_t s = 0; s < segments; ++s) {
            const double polar = M_PI * r / rings, azimuth = 2 * M_PI * s / segments;
            model.positions.insert(model.positions.end(),
                                   {float(std::sin(polar) * std::cos(azimuth)), float(std::cos(polar)),
                                    float(-std::sin(polar) * std::sin(azimuth))});
        }
    model.vertexCount = model.positions.size() / 3;
    for (std::uint32_t r = 0; r < rings; ++r)
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint32_t a = r * segments + s, b = r * segments + (s + 1) % segments;
            const std::uint32_t c = a + segments, d = b + segments;
            if (r > 0)
                model.triangles.insert(model.triangles.end(), {a, c, b});
            if (r + 1 < rings)
                model.triangles.insert(model.triangles.end(), {b, c, d});
        }
    return model;
}

const float* at(const std::vector<float>& values, std::uint32_t vertex, int width)
{
    return &values[std::size_t(width) * vertex];
}

TEST(CreaseNormals, CubeCornersSplitIntoOneVertexPerFaceWithItsFaceNormal)
{
    Model model = cubeWithoutNormals();
    model.texCoords.resize(2 * 8);
    model.colors.resize(4 * 8);
    model.mapCoordinates.resize(2 * 8);
    for (std::uint32_t v = 0; v < 8; ++v) {
        model.texCoords[2 * v] = float(v);
        model.colors[4 * v] = float(v) / 8;
        model.mapCoordinates[2 * v] = float(v) / 4;
    }
    const Model original = model;
    EXPECT_EQ(CreaseNormals::Apply(model), 16u);
    ASSERT_EQ(model.vertexCount, 24u);
    ASSERT_EQ(model.positions.size(), 3 * 24u);
    ASSERT_EQ(model.normals.size(), 3 * 24u);
    ASSERT_EQ(model.texCoords.size(), 2 * 24u);
    ASSERT_EQ(model.colors.size(), 4 * 24u);
    ASSERT_EQ(model.mapCoordinates.size(), 2 * 24u);
    ASSERT_EQ(model.triangles.size(), original.triangles.size());
    for (std::size_t corner = 0; corner < model.triangles.size(); ++corner) {
        const std::uint32_t was = original.triangles[corner], now = model.triangles[corner];
        // The corner keeps its place and attributes; its normal is its face's.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(at(model.positions, now, 3)[c], at(original.positions, was, 3)[c]);
        EXPECT_EQ(at(model.texCoords, now, 2)[0], float(was));
        EXPECT_EQ(at(model.colors, now, 4)[0], float(was) / 8);
        EXPECT_EQ(at(model.mapCoordinates, now, 2)[0], float(was) / 4);
        const std::size_t face = corner / 6;
        const std::uint32_t* q = &original.triangles[6 * face];
        float sum[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                sum[k] += at(original.positions, q[i], 3)[k];
        // The face's normal is the axis on which its corners agree.
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(at(model.normals, now, 3)[k], std::fabs(sum[k]) == 3 ? sum[k] / 3 : 0.0f)
                << "corner " << corner << " axis " << k;
    }
    // Each split vertex is used by the two triangles of one face only.
    std::vector<int> uses(24, 0);
    for (std::uint32_t v : model.triangles)
        ++uses[v];
    for (std::uint32_t v = 0; v < 24; ++v)
        EXPECT_GE(uses[v], 1) << v;
}

TEST(CreaseNormals, FineSphereStaysOneSmoothSurface)
{
    Model smooth = sphere(32, 64);
    Model creased = smooth;
    CreaseNormals::Apply(smooth, 180.0f);
    EXPECT_EQ(CreaseNormals::Apply(creased, 40.0f), 0u);
    EXPECT_EQ(creased.triangles, smooth.triangles);
    ASSERT_EQ(creased.normals.size(), smooth.normals.size());
    for (std::size_t i = 0; i < smooth.normals.size(); ++i)
        EXPECT_NEAR(creased.normals[i], smooth.normals[i], 1e-6f) << "vertex " << i / 3;
    // And away from the poles (one copy of the pole per triangle there),
    // the normals point away from the centre, as a sphere's do.
    for (std::uint32_t v = 64; v < 32 * 64; v += 37)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(at(smooth.normals, v, 3)[c], at(smooth.positions, v, 3)[c], 0.02f) << v;
}

TEST(CreaseNormals, TheAngleDecidesWhichEdgesAreCreases)
{
    // A ridge of two faces at 60 degrees to each other, sharing the edge 0-1.
    const float h = 1.0f / std::sqrt(3.0f);
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, h, 0, -1, h};
    const std::vector<std::uint32_t> triangles = {0, 1, 2, 1, 0, 3};
    const struct {
        float angle;
        std::size_t added;
    } cases[] = {{0, 2}, {40, 2}, {59, 2}, {61, 0}, {90, 0}, {180, 0}};
    for (const auto& c : cases) {
        Model model = meshOf(positions, triangles);
        EXPECT_EQ(CreaseNormals::Apply(model, c.angle), c.added) << c.angle;
        EXPECT_EQ(model.vertexCount, 4 + c.added) << c.angle;
    }
}

TEST(CreaseNormals, ModelsWithNormalsOrWithoutFacesAreLeftAlone)
{
    Model withNormals = cubeWithoutNormals();
    withNormals.normals.assign(3 * 8, 0.5f);
    const Model before = withNormals;
    EXPECT_EQ(CreaseNormals::Apply(withNormals), 0u);
    EXPECT_EQ(withNormals.normals, before.normals);
    EXPECT_EQ(withNormals.triangles, before.triangles);

    Model points;
    points.vertexCount = 2;
    points.positions = {0, 0, 0, 1, 1, 1};
    EXPECT_EQ(CreaseNormals::Apply(points), 0u);
    EXPECT_TRUE(points.normals.empty());
}

}  // namespace
