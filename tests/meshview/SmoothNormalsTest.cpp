#include "SmoothNormals.h"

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

class SmoothNormalsCases : public ::testing::TestWithParam<NormalsCase> {};

TEST_P(SmoothNormalsCases, EachVertexGetsTheAreaWeightedMeanOfItsFaces)
{
    const NormalsCase& c = GetParam();
    const std::vector<float> normals = SmoothNormals::Compute(c.positions, c.triangles);
    ASSERT_EQ(normals.size(), c.normals.size());
    for (std::size_t i = 0; i < normals.size(); ++i)
        EXPECT_NEAR(normals[i], c.normals[i], 1e-6f) << "vertex " << i / 3 << ", component " << i % 3;
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SmoothNormalsCases,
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
