/*
 * Makes the vertices that Weld's walk does not find. Chain serves a position with few vertices,
 * and Hashed answers for one that has gathered more than kWalk, whose vertices Insert has copied
 * to the table. Both create vertices through Add and append one m_before entry with each, so
 * m_before stays as long as m_positions and can be indexed by vertex.
 */
#include "ObjCornerWelder.h"

#include <stdexcept>

std::uint32_t ObjCornerWelder::Chain(std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal)
{
    const std::uint32_t vertex = Add(position, texCoord, normal);
    m_before.push_back(m_latest[position]);
    m_latest[position] = vertex;
    // With kWalk at 8, the ninth vertex makes the count 9 and the whole chain of nine enters the
    // table at once. Weld then sends this position's corners to Hashed, so the count stays at 9
    // and fits its eight bits.
    if (++m_chained[position] > kWalk)
        for (std::uint32_t v = vertex; v != kNone; v = m_before[v])
            Insert(v);
    return vertex;
}

std::uint32_t ObjCornerWelder::Hashed(std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal)
{
    // Keeps the table at most half full, so that every probe in Find meets an empty slot and ends.
    // Growing has to come before Find, since it replaces the storage the returned reference points
    // into.
    if (2 * (m_used + 1) > m_slots.size())
        Grow();
    Slot& slot = Find(m_slots, position, texCoord, normal);
    if (slot.vertex == kNone) {
        const std::uint32_t vertex = Add(position, texCoord, normal);
        m_before.push_back(kNone);  // no longer walked
        slot = {position, texCoord, normal, vertex};
        ++m_used;
    }
    return slot.vertex;
}

// The vertex must not be in the table yet: m_used goes up without a look at the slot.
void ObjCornerWelder::Insert(std::uint32_t vertex)
{
    if (2 * (m_used + 1) > m_slots.size())
        Grow();
    const std::uint32_t position = m_positions[vertex];
    Find(m_slots, position, TexCoordOf(vertex), NormalOf(vertex)) = {position, TexCoordOf(vertex), NormalOf(vertex),
                                                                     vertex};
    ++m_used;
}

ObjCornerWelder::Slot& ObjCornerWelder::Find(std::vector<Slot>& slots, std::uint32_t position, std::uint32_t texCoord,
                                             std::uint32_t normal) const
{
    // The size is 1024 or a doubling of it, so the mask acts as the remainder.
    const std::size_t mask = slots.size() - 1;
    std::uint32_t h = position * 0x9E3779B1u ^ texCoord * 0x85EBCA77u ^ normal * 0xC2B2AE3Du;
    h ^= h >> 15;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.vertex == kNone || (slot.position == position && slot.texCoord == texCoord && slot.normal == normal))
            return slot;
    }
}

void ObjCornerWelder::Grow()
{
    std::vector<Slot> larger(m_slots.empty() ? 1024 : 2 * m_slots.size());
    for (const Slot& slot : m_slots)
        if (slot.vertex != kNone)
            Find(larger, slot.position, slot.texCoord, slot.normal) = slot;
    m_slots.swap(larger);
}

std::uint32_t ObjCornerWelder::Add(std::uint32_t position, std::uint32_t texCoord, std::uint32_t normal)
{
    const std::size_t vertex = m_positions.size();
    if (vertex >= kNone)
        throw std::length_error("more vertices than 32-bit indices can number");
    m_positions.push_back(position);
    // The first texture coordinate or normal gives the vertices before it
    // none.
    if (texCoord != kNone || !m_texCoords.empty()) {
        m_texCoords.resize(vertex, kNone);
        m_texCoords.push_back(texCoord);
    }
    if (normal != kNone || !m_normals.empty()) {
        m_normals.resize(vertex, kNone);
        m_normals.push_back(normal);
    }
    return std::uint32_t(vertex);
}

std::vector<std::uint32_t> ObjCornerWelder::DropNormals()
{
    ObjCornerWelder again;
    std::vector<std::uint32_t> becomes(m_positions.size());
    // Going in vertex order keeps the new numbers in order of first use. Two vertices that differ
    // only in their normal get the same number.
    for (std::size_t v = 0; v < m_positions.size(); ++v)
        becomes[v] = again.Weld(m_positions[v], TexCoordOf(std::uint32_t(v)), kNone);
    *this = std::move(again);
    return becomes;
}
