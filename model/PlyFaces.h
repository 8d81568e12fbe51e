#ifndef CORVALE_MODEL_PLYFACES_H
#define CORVALE_MODEL_PLYFACES_H

#include "PlyScalarType.h"

#include <cstdint>
#include <vector>

// Turns the faces of a PLY file, corner after corner, into triangles: a
// polygon becomes the fan around its first corner. A triangle strip (the
// tristrips element) gives a triangle for every corner after its second,
// every other one turned round so that all keep the strip's winding; an
// index of -1 starts a new strip (for an unsigned index type, its largest
// value: the same bits), and triangles with a repeated corner, which strips
// use to join, are left out.
// Throws std::runtime_error for a polygon of fewer than 3 corners and for an
// index that names no vertex.
class PlyFaces {
public:
    enum class Kind { Polygons, Strips };

    // restart: the index that starts a new strip (strips only).
    PlyFaces(std::uint64_t vertexCount, std::vector<std::uint32_t>& triangles, Kind kind = Kind::Polygons,
             std::int64_t restart = -1)
        : m_vertexCount(vertexCount), m_triangles(triangles), m_restart(restart), m_strips(kind == Kind::Strips)
    {}

    // -1 for a signed index type, the largest value for an unsigned one.
    static std::int64_t RestartIndex(PlyScalarType indexType)
    {
        return PlyScalarLowest(indexType) < 0 ? -1 : PlyScalarHighest(indexType);
    }

    // Makes room for the triangles of faces faces, trusting the count only
    // as far as bytesLeft (-1: unknown) holds faces of smallestFace bytes.
    void Reserve(std::uint64_t faces, std::int64_t bytesLeft, std::uint64_t smallestFace);
    void Begin(std::uint64_t face, std::uint64_t corners);
    // A whole face of three corners at once.
    void Triangle(std::uint64_t face, std::int64_t a, std::int64_t b, std::int64_t c)
    {
        if (!InRange(a) || !InRange(b) || !InRange(c)) {
            Begin(face, 3);
            for (std::int64_t corner : {a, b, c})
                Corner(corner);  // throws for the first index out of range
        }
        const std::uint32_t corners[] = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                                         static_cast<std::uint32_t>(c)};
        m_triangles.insert(m_triangles.end(), corners, corners + 3);
    }
    void Corner(std::int64_t index)
    {
        if (m_strips) {
            StripCorner(index);
            return;
        }
        if (!InRange(index))
            OutOfRange(index);
        const auto vertex = static_cast<std::uint32_t>(index);
        if (m_corner == 0) {
            m_first = vertex;
        } else if (m_corner >= 2) {
            m_triangles.push_back(m_first);
            m_triangles.push_back(m_previous);
            m_triangles.push_back(vertex);
        }
        m_previous = vertex;
        ++m_corner;
    }

private:
    // A negative index turns into one far beyond any count.
    bool InRange(std::int64_t index) const { return static_cast<std::uint64_t>(index) < m_vertexCount; }
    [[noreturn]] void OutOfRange(std::int64_t index) const;
    void StripCorner(std::int64_t index);

    std::uint64_t m_vertexCount;
    std::vector<std::uint32_t>& m_triangles;
    std::uint64_t m_face = 0;
    std::uint64_t m_corner = 0;
    std::uint32_t m_first = 0;
    std::uint32_t m_previous = 0;
    std::int64_t m_restart;
    bool m_strips;
};

#endif
