/*
 * Checks the corner count as a face starts and remembers the face's number, so that a bad vertex
 * index can be reported with it.
 */
#include "PlyFaces.h"

#include <stdexcept>
#include <string>

void PlyFaces::Begin(std::uint64_t face, std::uint64_t corners)
{
    if (corners < 3)
        throw std::runtime_error("Face " + std::to_string(face) + " has " + std::to_string(corners) +
                                 " corners (a face needs at least 3)");
    // Set only after the check, so a refused face leaves the previous state.
    m_face = face;
    m_corner = 0;
}

void PlyFaces::OutOfRange(std::int64_t index) const
{
    throw std::runtime_error("Face " + std::to_string(m_face) + ": vertex index " + std::to_string(index) +
                             " is out of range (the file has " + std::to_string(m_vertexCount) +
                             " vertices)");
}
