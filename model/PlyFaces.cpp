/*
 * Checks corners against the vertex count and appends the triangles of strips to the caller's
 * index array. Begin resets the corner count that each further corner advances, so it precedes the
 * first corner of a face passed corner by corner.
 */
#include "PlyFaces.h"

#include "HugePages.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void PlyFaces::Reserve(std::uint64_t faces, std::int64_t bytesLeft, std::uint64_t smallestFace)
{
    const std::uint64_t kUnknownSizeFaces = std::uint64_t(1) << 16;
    // With 130 bytes left and 13 per face, room is made for 10 faces (30 indices) even if a
    // million are declared.
    const std::uint64_t fit = bytesLeft < 0 ? kUnknownSizeFaces : std::uint64_t(bytesLeft) / smallestFace;
    m_triangles.reserve(3 * static_cast<std::size_t>(std::min(faces, fit)));
    AdviseHugePages(m_triangles.data(), m_triangles.capacity() * sizeof(std::uint32_t));
}

void PlyFaces::Begin(std::uint64_t face, std::uint64_t corners)
{
    if (corners < 3 && !m_strips)
        throw std::runtime_error(std::string("Face ") + std::to_string(face) + " has " + std::to_string(corners)
                                 + " corners (a face needs at least 3)");
    m_face = face;
    m_corner = 0;
}

// m_first is the corner two back, m_previous the one before this.
void PlyFaces::StripCorner(std::int64_t index)
{
    // Tested before the range, which an index of -1 would fail.
    if (index == m_restart) {
        m_corner = 0;
        return;
    }
    if (!InRange(index))
        OutOfRange(index);
    const auto vertex = static_cast<std::uint32_t>(index);
    const bool degenerate = vertex == m_first || vertex == m_previous || m_first == m_previous;
    if (m_corner >= 2 && !degenerate) {
        // Corners 5 6 7 8 give 5 6 7, then 7 6 8. A degenerate corner still counts below, so the
        // triangles after it keep their winding.
        const bool even = m_corner % 2 == 0;
        m_triangles.push_back(even ? m_first : m_previous);
        m_triangles.push_back(even ? m_previous : m_first);
        m_triangles.push_back(vertex);
    }
    m_first = m_previous;
    m_previous = vertex;
    ++m_corner;
}

void PlyFaces::OutOfRange(std::int64_t index) const
{
    throw std::runtime_error((m_strips ? "Strip " : "Face ") + std::to_string(m_face) + ": vertex index "
                             + std::to_string(index) + " is out of range (the file has " + std::to_string(m_vertexCount)
                             + " vertices)");
}
