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
// so its memory is about 32 bytes per distinct vertex.
class PositionWelder {
public:
    // expectedVertices only sizes the first table; it grows as needed.
    PositionWelder(std::vector<float>& positions, std::size_t expectedVertices);

    // The index of the position xyz[0..2], appended when it is new. Throws
    // std::runtime_error when 32-bit indices cannot name one more vertex.
    std::uint32_t Index(const float* xyz);

private:
    struct Slot {
        std::uint32_t bits[3];
        std::uint32_t indexPlusOne;  // 0: empty
    };

    static std::size_t Hash(const std::uint32_t* bits);
    std::uint32_t Insert(Slot& slot, const std::uint32_t* bits, const float* xyz);
    void Grow();

    std::vector<float>& m_positions;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

#endif
