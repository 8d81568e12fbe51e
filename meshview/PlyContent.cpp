/*
 * Compares two read results, counts first, so the arrays are scanned only when the counts agree.
 */
#include "PlyContent.h"

#include <cstring>

namespace {

// Bit for bit, so that 0 and -0 differ.
template <typename T>
bool SameArray(const std::optional<std::vector<T>>& a, const std::optional<std::vector<T>>& b)
{
    // An absent array equals only another absent one, not an empty one.
    if (!a || !b)
        return !a && !b;
    if (a->size() != b->size())
        return false;
    // memcmp is skipped for empty arrays, whose data() may be null.
    return a->empty() || std::memcmp(a->data(), b->data(), a->size() * sizeof(T)) == 0;
}

}  // namespace

bool PlyContent::operator==(const PlyContent& other) const
{
    return numVertices == other.numVertices && numTriangles == other.numTriangles &&
           SameArray(vertices, other.vertices) && SameArray(normals, other.normals) &&
           SameArray(texCoords, other.texCoords) && SameArray(indices, other.indices);
}
