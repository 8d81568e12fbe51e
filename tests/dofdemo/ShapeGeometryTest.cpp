/*
 * Checks the vertex, texture coordinate and normal arrays that the box, plane and sphere build on
 * the CPU, so no context is needed. Each test calls buildGeometry() first and then compares the
 * three parallel arrays, in which one index describes one corner. The normals of all three shapes
 * are expected to be the positions scaled to length 1.
 */
#include "Box.h"
#include "Plane.h"
#include "Sphere.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Component of a unit vector along (1, 1, 1), about 0.577; the next one, about 0.707, belongs to a
// diagonal in a plane.
const float kInvSqrt3 = 1.0f / std::sqrt(3.0f);
const float kInvSqrt2 = 1.0f / std::sqrt(2.0f);

// A tolerance of 0 demands exact equality, which the plane's corners use.
void expectVertex(const Vertex& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Expects each normal to point from the origin through its vertex. No vertex may lie at the
// origin, since its length would be 0.
void expectUnitNormalsOfPositions(const Shape& shape)
{
    // Equal sizes keep the indexing below in range.
    ASSERT_EQ(shape.normals().size(), shape.vertices().size());
    for (std::size_t i = 0; i < shape.vertices().size(); ++i) {
        const Vertex& p = shape.vertices()[i];
        const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        SCOPED_TRACE(i);
        expectVertex(shape.normals()[i], p.x / len, p.y / len, p.z / len);
    }
}

TEST(BoxGeometry, TwentyFourCornersWithCornerNormalsAndStripTexCoords)
{
    Box box;
    box.buildGeometry();
    ASSERT_EQ(box.vertices().size(), 24u);
    ASSERT_EQ(box.texCoords().size(), 24u);
    ASSERT_EQ(box.normals().size(), 24u);
    expectVertex(box.normals()[0], kInvSqrt3, kInvSqrt3, kInvSqrt3);
    expectUnitNormalsOfPositions(box);

    const float strip[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::size_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        // The pattern repeats for each face: corner 6 is the third of its face, 6 % 4 = 2, and
        // gets (0, 1).
        EXPECT_EQ(box.texCoords()[i].s, strip[i % 4][0]);
        EXPECT_EQ(box.texCoords()[i].t, strip[i % 4][1]);
    }
}

TEST(BoxGeometry, EachFaceLiesOnItsSideOfTheCube)
{
    Box box;
    box.buildGeometry();
    // Face order: z = +1, x = +1, y = +1, x = -1, y = -1, z = -1.
    const struct {
        int axis;
        float value;
    } faces[6] = {{2, 1}, {0, 1}, {1, 1}, {0, -1}, {1, -1}, {2, -1}};
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const Vertex& v = box.vertices()[std::size_t(face * 4 + corner)];
            const float coords[3] = {v.x, v.y, v.z};
            SCOPED_TRACE(face * 4 + corner);
            EXPECT_EQ(coords[faces[face].axis], faces[face].value);
            for (float c : coords)
                EXPECT_EQ(std::fabs(c), 1.0f);
        }
    }
    // Corners run around the face: consecutive corners share an edge.
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const Vertex& a = box.vertices()[std::size_t(face * 4 + corner)];
            // The modulo closes the loop, pairing corner 3 with corner 0.
            const Vertex& b = box.vertices()[std::size_t(face * 4 + (corner + 1) % 4)];
            // Neighbours along an edge differ in one coordinate; opposite corners of a face would
            // differ in two.
            const int differing = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
            EXPECT_EQ(differing, 1) << "face " << face << " corner " << corner;
        }
    }
}

TEST(PlaneGeometry, FourCornersInStripOrder)
{
    Plane plane;
    plane.buildGeometry();
    ASSERT_EQ(plane.vertices().size(), 4u);
    ASSERT_EQ(plane.texCoords().size(), 4u);
    ASSERT_EQ(plane.normals().size(), 4u);
    // In a strip the first three corners form one triangle and the last three the other, sharing
    // the diagonal from corner 1 to corner 2.
    const float corners[4][3] = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
    const float strip[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expectVertex(plane.vertices()[i], corners[i][0], corners[i][1], corners[i][2], 0);
        // A corner lies 0.7071 from the centre, so scaling to length 1 turns 0.5 into 0.5 * 2 *
        // 0.7071 = 0.7071, with y staying 0.
        expectVertex(plane.normals()[i], corners[i][0] * 2 * kInvSqrt2, 0, corners[i][2] * 2 * kInvSqrt2);
        EXPECT_EQ(plane.texCoords()[i].s, strip[i][0]);
        EXPECT_EQ(plane.texCoords()[i].t, strip[i][1]);
    }
}

TEST(SphereGeometry, SmallSphereBandsPolesAndTexCoords)
{
    Sphere sphere;
    sphere.buildGeometry(4, 2, 2.0f);
    // Two stacks, each a strip of 4 + 1 vertex pairs: 2 * (2 * 4 + 2) = 20.
    ASSERT_EQ(sphere.vertices().size(), 20u);
    ASSERT_EQ(sphere.texCoords().size(), 20u);
    ASSERT_EQ(sphere.normals().size(), 20u);
    EXPECT_EQ(sphere.slices(), 4);
    EXPECT_EQ(sphere.stacks(), 2);

    // Pairs of upper and lower vertex: the upper one stays at the +z pole while the lower one goes
    // round the equator, and the fifth pair repeats the first to close the band.
    const float firstBand[10][3] = {{0, 0, 2},  {2, 0, 0}, {0, 0, 2},  {0, 2, 0}, {0, 0, 2},
                                    {-2, 0, 0}, {0, 0, 2}, {0, -2, 0}, {0, 0, 2}, {2, 0, 0}};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        expectVertex(sphere.vertices()[i], firstBand[i][0], firstBand[i][1], firstBand[i][2]);
    }
    // The second band starts at index 10 on the equator, where the first one ended, and reaches
    // down to the -z pole.
    expectVertex(sphere.vertices()[10], 2, 0, 0);
    expectVertex(sphere.vertices()[11], 0, 0, -2);
    EXPECT_NEAR(sphere.texCoords()[10].s, 1.0f, 1e-6f);
    // Stack 1 of 2 lies halfway down the texture, so t is 0.5 here and 1 at the pole.
    EXPECT_NEAR(sphere.texCoords()[10].t, 0.5f, 1e-6f);
    EXPECT_NEAR(sphere.texCoords()[11].s, 1.0f, 1e-6f);
    EXPECT_NEAR(sphere.texCoords()[11].t, 1.0f, 1e-6f);

    for (std::size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const Vertex& p = sphere.vertices()[i];
        // Dividing by the radius of 2 gives the unit normal.
        expectVertex(sphere.normals()[i], p.x / 2, p.y / 2, p.z / 2);
    }
}

// The closing pair sits where the band started, at the texture's other edge:
// with s = 1 there the last slice would squeeze the whole texture, mirrored,
// into one narrow band across the sphere.
TEST(SphereGeometry, TexCoordsRunFromOneDownToZeroSliceBySlice)
{
    for (int slices : {4, 30, 60}) {
        SCOPED_TRACE(slices);
        Sphere sphere;
        sphere.buildGeometry(slices, 2, 1.0f);
        // Two vertices for each of slices + 1 pairs: 10, 62 and 122 for the three slice counts.
        const std::size_t perBand = 2 * std::size_t(slices) + 2;
        for (std::size_t band = 0; band < 2; ++band) {
            for (int j = 0; j <= slices; ++j) {
                // With 4 slices s runs 1, 0.75, 0.5, 0.25, 0, and both vertices of a pair share
                // it.
                const float s = 1.0f - float(j) / float(slices);
                EXPECT_NEAR(sphere.texCoords()[band * perBand + 2 * std::size_t(j)].s, s, 1e-6f);
                EXPECT_NEAR(sphere.texCoords()[band * perBand + 2 * std::size_t(j) + 1].s, s, 1e-6f);
            }
        }
    }
}

TEST(SphereGeometry, VertexCountIsStacksTimesStripLength)
{
    const struct {
        int slices, stacks;
        float radius;
        // stacks * (2 * slices + 2): 30 * 62 = 1860, 60 * 122 = 7320, and 3 * 12 = 36 for 5 slices
        // and 3 stacks. The radius plays no part.
        std::size_t count;
    } cases[] = {
        {30, 30, 0.5f, 1860}, {60, 60, 3.0f, 7320}, {30, 30, 0.7f, 1860}, {1, 1, 1.0f, 4}, {5, 3, 1.0f, 36},
    };
    for (const auto& c : cases) {
        Sphere sphere;
        sphere.buildGeometry(c.slices, c.stacks, c.radius);
        SCOPED_TRACE(c.count);
        EXPECT_EQ(sphere.vertices().size(), c.count);
        EXPECT_EQ(sphere.texCoords().size(), c.count);
        EXPECT_EQ(sphere.normals().size(), c.count);
    }
}

TEST(SphereGeometry, EveryPositionLiesOnTheRadius)
{
    Sphere sphere;
    sphere.buildGeometry(60, 60, 3.0f);
    // ASSERT stops at the first miss, so one wrong radius does not print thousands of failures.
    for (const Vertex& v : sphere.vertices())
        ASSERT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 3.0f, 1e-4f);
    // The last band ends near the -z pole (pi is rounded to 3.14159).
    EXPECT_NEAR(sphere.vertices()[sphere.vertices().size() - 1].z, -3.0f, 1e-4f);
}

TEST(SphereGeometry, ZeroRadiusGivesNanNormals)
{
    Sphere sphere;
    sphere.buildGeometry(3, 2, 0.0f);
    // Scaling a zero vector to length 1 divides 0 by 0. NaN is unequal even to itself, so an
    // equality check could not show it.
    EXPECT_TRUE(std::isnan(sphere.normals()[0].x));
}

}  // namespace
