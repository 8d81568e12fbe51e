#ifndef CORVALE_MESHVIEW_VIEWER_LOCALNUMBERING_H
#define CORVALE_MESHVIEW_VIEWER_LOCALNUMBERING_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A run of triangle corners renumbered over only the vertices it uses, from
// 0 in the order of first use. Mesh tools whose cost grows with the vertex
// count then cost a small material group no more than its own share.
class LocalNumbering {
public:
    LocalNumbering(const std::uint32_t* indices, std::size_t count);

    // Worth it: the run uses far fewer corners than the mesh has vertices.
    static bool Pays(std::size_t indexCount, std::size_t vertexCount) { return 4 * indexCount < vertexCount; }

    // The run in local numbers.
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    // Local number -> the mesh's number.
    const std::vector<std::uint32_t>& vertices() const { return m_vertices; }
    // x y z of each local vertex, taken from the mesh's positions.
    std::vector<float> positions(const std::vector<float>& meshPositions) const;
    // Turns local numbers back into the mesh's.
    void toMesh(std::uint32_t* indices, std::size_t count) const;

private:
    std::vector<std::uint32_t> m_indices;
    std::vector<std::uint32_t> m_vertices;
};

#endif
