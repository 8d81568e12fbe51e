#ifndef CORVALE_MODEL_POSITIONWELDER_H
#define CORVALE_MODEL_POSITIONWELDER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Gives every distinct position one vertex: corners whose x, y and z are the
// same floats bit for bit share an index, -0 and +0 counting as one value.
// New positions are appended to the array given (x y z each), with -0
// written as +0. The positions must be finite (NaN never equals itself, so
// it cannot be welded): callers refuse other values first.
//
// An open-addressing hash table of the positions' bits, at most half full,
// so its memory is about 32 bytes per distinct vertex. Corners are taken in
// runs so that the table's slots can be fetched from memory ahead of use:
// most of the time goes to waiting for them.
class PositionWelder {
public:
    // expectedVertices only sizes the first table; it grows as needed.
    PositionWelder(std::vector<float>& positions, std::size_t expectedVertices);

    // Appends to indices the index of each of the corners positions in xyz
    // (x y z each), appending the new positions. Throws std::runtime_error
    // when 32-bit indices cannot name one more vertex.
    void Append(const float* xyz, std::size_t corners, std::vector<std::uint32_t>& indices);

private:
    struct Slot {
        std::uint32_t bits[3];
        std::uint32_t indexPlusOne;  // 0: empty
    };

    static void ToBits(const float* xyz, std::uint32_t* bits);
    static std::size_t Hash(const std::uint32_t* bits);
    void Prefetch(const float* xyz) const;
    std::uint32_t Index(const float* xyz);
    std::uint32_t Insert(Slot& slot, const std::uint32_t* bits, const float* xyz);
    void Grow();

    std::vector<float>& m_positions;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

#endif
