/*
 * Maps a run's vertex numbers to a dense range through a hash table and keeps the inverse list, so
 * that results in local numbers can be turned back.
 */
#include "LocalNumbering.h"

#include <unordered_map>

LocalNumbering::LocalNumbering(const std::uint32_t* indices, std::size_t count) : m_indices(count)
{
    std::unordered_map<std::uint32_t, std::uint32_t> local;
    local.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The number offered is the count so far, and emplace ignores it for a vertex already
        // seen: 7 9 7 becomes 0 1 0.
        const auto inserted = local.emplace(indices[i], std::uint32_t(m_vertices.size()));
        if (inserted.second)
            m_vertices.push_back(indices[i]);
        m_indices[i] = inserted.first->second;
    }
}

std::vector<float> LocalNumbering::positions(const std::vector<float>& meshPositions) const
{
    std::vector<float> xyz;
    xyz.reserve(3 * m_vertices.size());
    for (const std::uint32_t vertex : m_vertices)
        xyz.insert(xyz.end(), &meshPositions[3 * std::size_t(vertex)], &meshPositions[3 * std::size_t(vertex)] + 3);
    return xyz;
}

void LocalNumbering::toMesh(std::uint32_t* indices, std::size_t count) const
{
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = m_vertices[indices[i]];
}
