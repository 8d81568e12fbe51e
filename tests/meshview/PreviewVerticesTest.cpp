/*
 * Checks that separating a preview gives each triangle corner a vertex of its own, so that a face
 * can carry one flat normal. The new vertices are appended behind the old ones and the preview's
 * indices are turned to them, while the model's own triangles stay as they were.
 */
#include "Model.h"
#include "PreviewVertices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Two triangles sharing an edge, folded along it, with every attribute a
// vertex can carry, each distinct per vertex.
Model foldedQuad()
{
    Model model;
    model.vertexCount = 4;
    model.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
    // All point along z, so the second face's slanted normal cannot come from copying these.
    model.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    model.texCoords = {0, 0, 1, 0, 0, 1, 1, 1};
    model.colors = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1};
    model.mapCoordinates = {0.0f, 1, 0.25f, 1, 0.5f, 0, 0.75f, 1};
    model.triangles = {0, 1, 2, 2, 1, 3};
    return model;
}

std::vector<float> attribute(const std::vector<float>& values, std::size_t size, std::uint32_t v)
{
    // With size 3, vertex 2 takes elements 6 to 8.
    return std::vector<float>(values.begin() + std::ptrdiff_t(size * v),
                              values.begin() + std::ptrdiff_t(size * (v + 1)));
}

TEST(PreviewVertices, EachCornerCarriesItsVertexsAttributesAndItsFacesNormal)
{
    const Model original = foldedQuad();
    Model model = original;
    std::vector<std::uint32_t> preview = model.triangles;
    PreviewVertices::Separate(model, preview);

    ASSERT_EQ(model.vertexCount, 4u + 6u);
    ASSERT_EQ(preview.size(), 6u);
    // The second triangle's edges from vertex 2 are (1, -1, 0) and (1, 0, 1); their cross product
    // is (-1, -1, 1), which divided by its length gives these values.
    const float faceNormals[2][3] = {{0, 0, 1}, {-0.57735f, -0.57735f, 0.57735f}};
    for (std::size_t corner = 0; corner < preview.size(); ++corner) {
        const std::uint32_t copy = preview[corner];
        const std::uint32_t from = original.triangles[corner];
        SCOPED_TRACE(corner);
        // Indices 0 to 3 are the old vertices, so a corner below 4 was not separated.
        EXPECT_GE(copy, 4u);
        EXPECT_EQ(attribute(model.positions, 3, copy), attribute(original.positions, 3, from));
        EXPECT_EQ(attribute(model.texCoords, 2, copy), attribute(original.texCoords, 2, from));
        EXPECT_EQ(attribute(model.colors, 4, copy), attribute(original.colors, 4, from));
        EXPECT_EQ(attribute(model.mapCoordinates, 2, copy), attribute(original.mapCoordinates, 2, from));
        const std::vector<float> normal = attribute(model.normals, 3, copy);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(normal[std::size_t(axis)], faceNormals[corner / 3][axis], 1e-5f);
    }
    EXPECT_EQ(model.triangles, original.triangles);
}

}  // namespace
