/*
 * Checks that VertexCacheOrder::Reordered changes only the order of a model's triangles and
 * vertices, and that the new order suits a vertex cache better. Since indices are renumbered,
 * models are compared by the values their corners carry, gathered into sorted sets that do not
 * depend on order. The input is a grid with shuffled triangles, with or without the optional
 * attributes, material groups and unused vertices.
 */
#include "VertexCacheOrder.h"

#include "Model.h"

#include <gtest/gtest.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Everything a corner carries, so that a corner whose attributes came apart
// from its position no longer matches.
using Corner = std::vector<float>;
using Triangle = std::array<Corner, 3>;

// Appends the attributes the model has in a fixed order, up to 3 + 3 + 2 + 4 + 2 = 14 floats.
// Corners can be compared between two models only if both have the same attributes.
Corner corner(const Model& model, std::uint32_t v)
{
    Corner c(&model.positions[3 * v], &model.positions[3 * v] + 3);
    if (model.HasNormals())
        c.insert(c.end(), &model.normals[3 * v], &model.normals[3 * v] + 3);
    if (model.HasTexCoords())
        c.insert(c.end(), &model.texCoords[2 * v], &model.texCoords[2 * v] + 2);
    if (model.HasColors())
        c.insert(c.end(), &model.colors[4 * v], &model.colors[4 * v] + 4);
    if (!model.mapCoordinates.empty())
        c.insert(c.end(), &model.mapCoordinates[2 * v], &model.mapCoordinates[2 * v] + 2);
    return c;
}

// The triangles first..first+count as a sorted list, each turned so that its
// smallest corner comes first: the same set whatever the order, and the
// winding kept.
std::vector<Triangle> triangleSet(const Model& model, std::size_t first, std::size_t count)
{
    std::vector<Triangle> set;
    for (std::size_t t = first; t < first + count; ++t) {
        Triangle tri = {corner(model, model.triangles[3 * t]), corner(model, model.triangles[3 * t + 1]),
                        corner(model, model.triangles[3 * t + 2])};
        // Turning keeps the winding where sorting would lose it: (C, A, B) becomes (A, B, C), but
        // the reversed (C, B, A) becomes (A, C, B).
        std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
        set.push_back(tri);
    }
    std::sort(set.begin(), set.end());
    return set;
}

std::vector<Corner> vertexSet(const Model& model)
{
    std::vector<Corner> set;
    // Walks the vertices themselves, not the triangles, so vertices that no triangle uses are
    // counted too.
    for (std::uint32_t v = 0; v < model.vertexCount; ++v)
        set.push_back(corner(model, v));
    std::sort(set.begin(), set.end());
    return set;
}

// A side x side grid of vertices whose every attribute differs from vertex
// to vertex, with its triangles shuffled, as a scan's triangles often come.
Model shuffledGrid(std::uint32_t side, bool allAttributes)
{
    Model model;
    model.vertexCount = side * side;
    for (std::uint32_t v = 0; v < model.vertexCount; ++v) {
        // Column and row of the vertex: with side 20, vertex 43 lies at x = 3, y = 2.
        const float x = float(v % side), y = float(v / side);
        model.positions.insert(model.positions.end(), {x, y, 0.01f * x * y});
        if (allAttributes) {
            model.normals.insert(model.normals.end(), {0.0f, 0.001f * v, 1.0f});
            model.texCoords.insert(model.texCoords.end(), {x / side, y / side});
            model.colors.insert(model.colors.end(), {x / side, y / side, 0.5f, float(v % 7) / 7});
            model.mapCoordinates.insert(model.mapCoordinates.end(), {float(v % 5) / 4, float(v % 3 != 0)});
        }
    }
    for (std::uint32_t y = 0; y + 1 < side; ++y)
        for (std::uint32_t x = 0; x + 1 < side; ++x) {
            // The four corners of a cell. Its two triangles share the diagonal from a to d and
            // have the same winding. With side 4 the first cell is 0, 1, 4, 5 and gives 0 1 5 and
            // 0 5 4.
            const std::uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            model.triangles.insert(model.triangles.end(), {a, b, d, a, d, c});
        }
    // Shuffles triangle numbers rather than indices, so the three corners of a triangle stay
    // together.
    std::vector<std::size_t> order(model.TriangleCount());
    for (std::size_t t = 0; t < order.size(); ++t)
        order[t] = t;
    // The fixed seed gives the same order on each run, so a failure can be repeated.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    std::vector<std::uint32_t> shuffled;
    for (const std::size_t t : order)
        shuffled.insert(shuffled.end(), &model.triangles[3 * t], &model.triangles[3 * t] + 3);
    model.triangles = shuffled;
    return model;
}

// Sets just the range and leaves the other fields of the group at their defaults.
MaterialGroup group(std::size_t first, std::size_t count)
{
    MaterialGroup g;
    g.firstTriangle = first;
    g.triangleCount = count;
    return g;
}

float cacheMissesPerTriangle(const Model& model)
{
    // Simulates a cache of 16 vertices and returns the average number of misses per triangle. It
    // is 3 when no corner is ever found in the cache, and comes near 0.5 for a large grid in a
    // good order.
    return meshopt_analyzeVertexCache(model.triangles.data(), model.triangles.size(), model.vertexCount, 16, 0, 0).acmr;
}

TEST(VertexCacheOrder, KeepsEveryTriangleGroupAndAttributeTogether)
{
    struct Case {
        const char* name;
        Model model;
    };
    Model withGroups = shuffledGrid(20, true);
    // The first group uses few of the vertices: it is numbered on its own.
    withGroups.groups = {group(0, 30), group(30, 0), group(30, withGroups.TriangleCount() - 30)};
    Model unusedVertices = shuffledGrid(12, false);
    unusedVertices.triangles.resize(3 * 50);  // many vertices no longer used
    Model positionsOnly = shuffledGrid(9, false);
    const Case cases[] = {{"all attributes", shuffledGrid(30, true)},
                          {"material groups, one empty", withGroups},
                          {"unused vertices", unusedVertices},
                          {"positions only", positionsOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model ordered = VertexCacheOrder::Reordered(c.model);
        // These sizes are checked fatally because the set comparisons below read the new model
        // with the old model's ranges.
        ASSERT_EQ(ordered.vertexCount, c.model.vertexCount);
        ASSERT_EQ(ordered.triangles.size(), c.model.triangles.size());
        EXPECT_EQ(ordered.positions.size(), c.model.positions.size());
        EXPECT_EQ(ordered.normals.size(), c.model.normals.size());
        EXPECT_EQ(ordered.texCoords.size(), c.model.texCoords.size());
        EXPECT_EQ(ordered.colors.size(), c.model.colors.size());
        EXPECT_EQ(ordered.mapCoordinates.size(), c.model.mapCoordinates.size());
        EXPECT_EQ(vertexSet(ordered), vertexSet(c.model)) << "every vertex kept, used or not";
        EXPECT_EQ(triangleSet(ordered, 0, ordered.TriangleCount()), triangleSet(c.model, 0, c.model.TriangleCount()));
        ASSERT_EQ(ordered.groups.size(), c.model.groups.size());
        // Comparing the whole mesh would not notice a triangle that moved from one group to
        // another, so each range is compared by itself.
        for (const MaterialGroup& g : c.model.groups)
            EXPECT_EQ(triangleSet(ordered, g.firstTriangle, g.triangleCount),
                      triangleSet(c.model, g.firstTriangle, g.triangleCount));
    }
}

TEST(VertexCacheOrder, NumbersVerticesInTheOrderOfFirstUseAndSharesCorners)
{
    const Model shuffled = shuffledGrid(60, true);
    const Model ordered = VertexCacheOrder::Reordered(shuffled);
    // One more than the highest vertex seen so far, and so the only new number allowed next. The
    // run 0 1 2 2 1 3 passes, while 0 2 fails because 1 has not been used yet.
    std::uint32_t next = 0;
    for (const std::uint32_t v : ordered.triangles) {
        ASSERT_LE(v, next) << "a vertex used before all lower ones";
        next = std::max(next, v + 1);
    }
    // Makes sure the input really is in a poor order, without which the limit below would say
    // little.
    EXPECT_GT(cacheMissesPerTriangle(shuffled), 1.5f);
    // A mesh whose triangles did not share vertices would stay at 3, so this also shows that
    // corners are still shared.
    EXPECT_LT(cacheMissesPerTriangle(ordered), 0.8f);
}

TEST(VertexCacheOrder, LeavesPointCloudsAndRefusesGroupsBeyondTheTriangles)
{
    Model cloud;
    cloud.vertexCount = 3;
    cloud.positions = {3, 2, 1, 0, 0, 0, 1, 2, 3};
    // Without triangles there is no order of use to follow, so the positions must come back in the
    // same sequence, not just as the same set.
    EXPECT_EQ(VertexCacheOrder::Reordered(cloud).positions, cloud.positions);

    Model beyond = shuffledGrid(4, false);
    // A grid of side 4 has 2 * 3 * 3 = 18 triangles, and this group would end at 20.
    beyond.groups = {group(10, 10)};
    EXPECT_THROW(VertexCacheOrder::Reordered(beyond), std::length_error);
}

}  // namespace
