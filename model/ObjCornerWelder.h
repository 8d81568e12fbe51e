#ifndef CORVALE_MODEL_OBJCORNERWELDER_H
#define CORVALE_MODEL_OBJCORNERWELDER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Gives each distinct corner of an OBJ file, a triple of position, texture
// coordinate and normal numbers, one vertex of its own, numbered in the
// order of first use, so that shared corners stay shared. Each vertex
// remembers the triple it was made from.
//
// The vertices of one position are chained, the latest first: a mesh has a
// few per position at most (one per face normal or texture seam there), so
// a corner is found within a short walk that stays near the position's own
// entry. A position that gathers more than a few has its vertices in a hash
// table as well, so that no file makes the search grow with its size.
class ObjCornerWelder {
public:
    // A texture coordinate or normal that a corner does not name.
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // Vertices of one position that are searched by walking the chain.
    static constexpr std::uint8_t kWalk = 8;

    std::uint32_t Weld(std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal)
    {
        if (position >= m_latest.size()) {
            m_latest.resize(std::size_t(position) + 1, kNone);
            m_chained.resize(std::size_t(position) + 1, 0);
        }
        if (m_chained[position] > kWalk)
            return Hashed(position, texCoord, normal);
        for (std::uint32_t v = m_latest[position]; v != kNone; v = m_before[v])
            if (TexCoordOf(v) == texCoord && NormalOf(v) == normal)
                return v;
        return Chain(position, texCoord, normal);
    }

    std::size_t VertexCount() const { return m_positions.size(); }
    // By vertex: the position it was made from, and its texture coordinate
    // and normal (kNone: none); the last two are empty while no corner has
    // named one.
    const std::vector<std::uint32_t>& Positions() const { return m_positions; }
    const std::vector<std::uint32_t>& TexCoords() const { return m_texCoords; }
    const std::vector<std::uint32_t>& Normals() const { return m_normals; }

    // Welds the vertices again as if no corner had named a normal: gives
    // what each vertex becomes.
    std::vector<std::uint32_t> DropNormals();

private:
    struct Slot {
        std::uint32_t position, texCoord, normal;
        std::uint32_t vertex = kNone;
    };

    std::uint32_t TexCoordOf(std::uint32_t vertex) const { return m_texCoords.empty() ? kNone : m_texCoords[vertex]; }
    std::uint32_t NormalOf(std::uint32_t vertex) const { return m_normals.empty() ? kNone : m_normals[vertex]; }

    std::uint32_t Chain(std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal);
    std::uint32_t Hashed(std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal);
    void Insert(std::uint32_t vertex);
    Slot& Find(std::vector<Slot>& slots, std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal) const;
    void Grow();
    std::uint32_t Add(std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal);

    std::vector<std::uint32_t> m_latest;  // by position: its latest vertex
    std::vector<std::uint8_t> m_chained;  // by position: its vertices, up to kWalk + 1
    std::vector<std::uint32_t> m_before;  // by vertex: the one of its position made before it
    std::vector<Slot> m_slots;            // the vertices of positions of more than kWalk
    std::size_t m_used = 0;
    std::vector<std::uint32_t> m_positions;
    std::vector<std::uint32_t> m_texCoords;
    std::vector<std::uint32_t> m_normals;
};

#endif
