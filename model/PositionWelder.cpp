/*
 * Welds corners into vertices through a hash table with linear probing. Append runs each corner
 * through Index, which returns the index of a slot holding the same bits or has Insert fill the
 * empty slot it reached. Insert numbers vertices in order of first appearance and calls Grow once
 * the table is more than half full. Hash, look-up and growth share m_mask, which must be the slot
 * count less one.
 */
#include "PositionWelder.h"

#include "HugePages.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

const std::size_t kSmallestTable = 64;
// Corners whose slots are fetched ahead of the one being welded.
const std::size_t kPrefetchDistance = 8;
// One index is kept free for the empty slot's 0.
const std::size_t kMostVertices = 0xFFFFFFFEu;

// Doubling from 64 gives only powers of two, so masking a hash with size - 1 can reach every slot.
// Expecting 100 vertices asks for 200 slots and gets 256; expecting none gets 64.
std::size_t PowerOfTwoAtLeast(std::size_t n)
{
    std::size_t power = kSmallestTable;
    while (power < n)
        power *= 2;
    return power;
}

// Adding +0 turns -0 into +0 and leaves every other float as it is.
std::uint32_t Bits(float value)
{
    const float plusZero = value + 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &plusZero, sizeof bits);
    return bits;
}

// Room for n elements, backed by huge pages where the system gives them:
// the table is read at random, and with small pages nearly every look-up
// would also miss the address translation cache.
template <typename T>
void ReserveAdvised(std::vector<T>& array, std::size_t n)
{
    array.reserve(n);
    AdviseHugePages(array.data(), array.capacity() * sizeof(T));
}

}  // namespace

PositionWelder::PositionWelder(std::vector<float>& positions, std::size_t expectedVertices) : m_positions(positions)
{
    ReserveAdvised(m_slots, PowerOfTwoAtLeast(2 * expectedVertices));
    // New slots are zeroed, which marks them empty. The advice is given first, so it is in place
    // when these writes touch the memory.
    m_slots.resize(m_slots.capacity());
    m_mask = m_slots.size() - 1;
    ReserveAdvised(m_positions, m_positions.size() + 3 * expectedVertices);
}

void PositionWelder::Append(const float* xyz, std::size_t corners, std::vector<std::uint32_t>& indices)
{
    for (std::size_t i = 0; i < std::min(corners, kPrefetchDistance); ++i)
        Prefetch(xyz + 3 * i);
    for (std::size_t i = 0; i < corners; ++i) {
        // The first loop fetched slots for corners 0 to 7, so corner 0 fetches for corner 8. A
        // Grow in between only wastes the fetches, since Index hashes again with the new mask.
        if (i + kPrefetchDistance < corners)
            Prefetch(xyz + 3 * (i + kPrefetchDistance));
        indices.push_back(Index(xyz + 3 * i));
    }
}

void PositionWelder::ToBits(const float* xyz, std::uint32_t* bits)
{
    for (int axis = 0; axis < 3; ++axis)
        bits[axis] = Bits(xyz[axis]);
}

void PositionWelder::Prefetch(const float* xyz) const
{
    std::uint32_t bits[3];
    ToBits(xyz, bits);
    __builtin_prefetch(&m_slots[Hash(bits) & m_mask]);
}

std::size_t PositionWelder::Hash(const std::uint32_t* bits)
{
    std::uint64_t h = (std::uint64_t(bits[0]) << 32 | bits[1]) * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) + std::uint64_t(bits[2]) * 0xC2B2AE3D27D4EB4Full;
    h *= 0x165667B19E3779F9ull;
    // The mask keeps only low bits, so the high ones are folded into them.
    return static_cast<std::size_t>(h ^ (h >> 32));
}

std::uint32_t PositionWelder::Index(const float* xyz)
{
    std::uint32_t bits[3];
    ToBits(xyz, bits);
    // The probe wraps round at the table's end and stops because empty slots always remain.
    for (std::size_t i = Hash(bits) & m_mask;; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (slot.indexPlusOne == 0)
            return Insert(slot, bits, xyz);
        if (slot.bits[0] == bits[0] && slot.bits[1] == bits[1] && slot.bits[2] == bits[2])
            return slot.indexPlusOne - 1;
    }
}

std::uint32_t PositionWelder::Insert(Slot& slot, const std::uint32_t* bits, const float* xyz)
{
    // Checked before anything is written, so a throw leaves table and positions unchanged.
    if (m_count == kMostVertices)
        throw std::runtime_error("More distinct vertices than 32-bit indices can name");
    const auto index = static_cast<std::uint32_t>(m_count);
    std::memcpy(slot.bits, bits, sizeof slot.bits);
    slot.indexPlusOne = index + 1;
    for (int axis = 0; axis < 3; ++axis)
        m_positions.push_back(xyz[axis] + 0.0f);
    // With 256 slots the 129th vertex triggers this. Grow invalidates slot, so nothing may use it
    // afterwards.
    if (++m_count > m_slots.size() / 2)
        Grow();
    return index;
}

void PositionWelder::Grow()
{
    std::vector<Slot> old;
    ReserveAdvised(old, 2 * m_slots.size());
    old.resize(old.capacity());
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    // Entries are distinct, so each needs only a free slot, not a comparison. They keep their
    // indices, so those already handed out stay valid.
    for (const Slot& slot : old) {
        if (slot.indexPlusOne == 0)
            continue;
        std::size_t i = Hash(slot.bits) & m_mask;
        while (m_slots[i].indexPlusOne != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }
}
