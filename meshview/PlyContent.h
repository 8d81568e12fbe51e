#ifndef MESHVIEW_PLYCONTENT_H
#define MESHVIEW_PLYCONTENT_H

#include <cstdint>
#include <optional>
#include <vector>

// The counts and arrays read from a PLY file, laid out as Mesh keeps them.
// An absent array means the file has no such attribute.
struct PlyContent {
    std::uint64_t numVertices = 0;
    std::uint64_t numTriangles = 0;
    std::optional<std::vector<float>> vertices;
    std::optional<std::vector<float>> normals;
    std::optional<std::vector<float>> texCoords;
    std::optional<std::vector<std::uint32_t>> indices;
};

#endif
