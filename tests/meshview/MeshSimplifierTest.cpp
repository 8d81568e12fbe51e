/*
 * Simplifies generated meshes to a triangle budget and checks what the result must keep: no more
 * triangles than the budget, indices into the unchanged positions and, for the large grids, nearly
 * the same extent. wavyGrid() makes the grids, simplify() passes a mesh on, and boundsOf()
 * measures input and result over the vertices they use. One test covers meshes far above their
 * budget, the other tiny, flat and empty ones.
 */
#include "MeshSimplifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Mesh {
    std::vector<float> positions;
    std::vector<std::uint32_t> triangles;
    std::size_t triangleCount() const { return triangles.size() / 3; }
};

// A side x side grid over [0, 1] x [0, 1], rolling gently in z, whose
// vertices start at vertex number first (those before it are far away and
// unused by the grid).
Mesh wavyGrid(std::uint32_t side, std::uint32_t first = 0)
{
    // side must be at least 2, as the coordinates are divided by side - 1. A grid has 2 * (side -
    // 1) * (side - 1) triangles: side 300 gives 178802, side 2 gives 2.
    Mesh mesh;
    for (std::uint32_t v = 0; v < first; ++v)
        mesh.positions.insert(mesh.positions.end(), {50.0f, 50.0f, 50.0f});
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x) {
            const float u = float(x) / float(side - 1), w = float(y) / float(side - 1);
            mesh.positions.insert(mesh.positions.end(), {u, w, 0.1f * std::sin(6.0f * u) * std::cos(4.0f * w)});
        }
    for (std::uint32_t y = 0; y + 1 < side; ++y)
        for (std::uint32_t x = 0; x + 1 < side; ++x) {
            // The four corners of one cell; its two triangles share the diagonal from a to d and
            // turn the same way.
            const std::uint32_t a = first + y * side + x, b = a + 1, c = a + side, d = c + 1;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, a, d, c});
        }
    return mesh;
}

using Box = std::array<float, 6>;  // min x y z, max x y z

Box boundsOf(const std::vector<float>& positions, const std::vector<std::uint32_t>& indices)
{
    // Starts inside out so that the first vertex sets both ends. Only indexed vertices count, so
    // the unused ones at 50 do not widen the box.
    Box box = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
    for (const std::uint32_t v : indices)
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = std::min(box[axis], positions[3 * v + axis]);
            box[3 + axis] = std::max(box[3 + axis], positions[3 * v + axis]);
        }
    return box;
}

std::vector<std::uint32_t> simplify(const Mesh& mesh, std::size_t budget)
{
    return MeshSimplifier::Simplify(mesh.triangles.data(), mesh.triangleCount(), mesh.positions, budget);
}

TEST(MeshSimplifier, MeetsTheBudgetOverTheSameVerticesAndKeepsTheBounds)
{
    struct Case {
        const char* name;
        Mesh mesh;
        std::size_t budget;
    };
    const Case cases[] = {{"large grid", wavyGrid(300), 5000},
                          {"tight budget", wavyGrid(100), 40},
                          {"a group using few of many vertices", wavyGrid(60, 100000), 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> simplified = simplify(c.mesh, c.budget);
        ASSERT_EQ(simplified.size() % 3, 0u);
        // Guards against cutting far too much: a budget of 5000 needs more than 1250 triangles
        // left.
        EXPECT_GT(simplified.size() / 3, c.budget / 4) << "the budget is used";
        EXPECT_LE(simplified.size() / 3, c.budget);
        const Box whole = boundsOf(c.mesh.positions, c.mesh.triangles);
        const Box kept = boundsOf(c.mesh.positions, simplified);
        for (int axis = 0; axis < 3; ++axis) {
            const float extent = whole[3 + axis] - whole[axis];
            EXPECT_GE(kept[axis], whole[axis]) << "only the mesh's own vertices";
            EXPECT_LE(kept[3 + axis], whole[3 + axis]);
            // The box may shrink at each end by up to 15 percent of the extent: 0.15 along x,
            // where the grid runs from 0 to 1.
            EXPECT_LE(kept[axis] - whole[axis], 0.15f * extent) << "axis " << axis;
            EXPECT_LE(whole[3 + axis] - kept[3 + axis], 0.15f * extent) << "axis " << axis;
        }
    }
}

TEST(MeshSimplifier, SmallAndDegenerateRunsStayDrawable)
{
    Mesh flat = wavyGrid(30);
    std::fill(flat.positions.begin(), flat.positions.end(), 1.0f);  // every triangle without area
    const Mesh tiny = wavyGrid(2);                                  // two triangles
    const Mesh points = {{0, 0, 0, 1, 1, 1}, {}};
    struct Case {
        const char* name;
        const Mesh& mesh;
        std::size_t budget;
        std::size_t fewest, most;
    };
    // The flat mesh has 1682 triangles and none with area, yet at least one has to remain; with a
    // budget of 0 nothing may.
    const Case cases[] = {
        {"no triangles (points only, an empty group)", points, 100, 0, 0},
        {"within the budget: as it is", tiny, 2, 2, 2},
        {"tiny mesh cut to one triangle", tiny, 1, 1, 1},
        {"no area at all: a sample instead of nothing", flat, 50, 1, 50},
        {"no budget", tiny, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> simplified = simplify(c.mesh, c.budget);
        ASSERT_EQ(simplified.size() % 3, 0u);
        EXPECT_GE(simplified.size() / 3, c.fewest);
        EXPECT_LE(simplified.size() / 3, c.most);
        for (const std::uint32_t v : simplified)
            EXPECT_LT(v, c.mesh.positions.size() / 3);
    }
    // Within the budget the very same indices come back in the same order, not just as many.
    EXPECT_EQ(simplify(tiny, 2), tiny.triangles);
}

}  // namespace
