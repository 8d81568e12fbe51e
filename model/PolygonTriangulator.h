#ifndef CORVALE_MODEL_POLYGONTRIANGULATOR_H
#define CORVALE_MODEL_POLYGONTRIANGULATOR_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts a planar polygon of any number of corners, convex or concave, into
// corners - 2 triangles that cover it exactly, by clipping ears in the
// polygon's own plane: the plane across which its Newell normal points,
// projected onto the two axes the normal leans on least. The triangles keep
// the polygon's winding, so their front is the polygon's.
//
// A polygon that is not simple (two of its edges cross) has no such
// triangulation; it is cut as a fan from its first corner and counted.
// The work on one polygon is bounded: once the ear search has made more
// tests than a multiple of the corners allows, what is left is cut as a fan
// and counted too. A polygon without area gets a fan, which has no area
// either; it is counted as not simple unless its corners lie on one line.
class PolygonTriangulator {
public:
    // Point-in-triangle tests one polygon may take: a base plus this many
    // per corner.
    static constexpr std::size_t kBaseTests = std::size_t(1) << 20;
    static constexpr std::size_t kTestsPerCorner = 256;

    // positions: x y z of the polygon's corners in order, count of them
    // (at least 3). Appends 3 * (count - 2) corner numbers (0 to count - 1)
    // to triangles.
    void Triangulate(const float* positions, std::size_t count, std::vector<std::uint32_t>& triangles);

    // Polygons cut as fans because two of their edges cross.
    std::size_t NotSimple() const { return m_notSimple; }
    // Polygons whose ear search ran out of its work and were cut partly as
    // fans.
    std::size_t OverWorkBound() const { return m_overWorkBound; }

private:
    struct Corner {
        double x, y;
        std::uint32_t prev, next;
    };

    static bool SpansArea(const float* positions, std::size_t count);
    bool Project(const float* positions, std::size_t count);
    bool Convex(std::size_t count) const;
    bool Crosses(std::size_t count, std::size_t budget) const;
    bool IsEar(std::uint32_t corner, std::size_t& tests, bool allowFlat) const;
    bool ClipEars(std::size_t count, std::vector<std::uint32_t>& triangles);
    double Turn(std::uint32_t corner) const;
    void Clip(std::uint32_t corner, std::vector<std::uint32_t>& triangles);
    static void Fan(std::uint32_t first, std::size_t count, const std::vector<Corner>& corners,
                    std::vector<std::uint32_t>& triangles);

    std::vector<Corner> m_corners;
    std::vector<std::uint32_t> m_reflex;  // corners that turn the wrong way, or not at all
    std::size_t m_notSimple = 0;
    std::size_t m_overWorkBound = 0;
};

#endif
