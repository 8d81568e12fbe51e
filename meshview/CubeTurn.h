#ifndef CORVALE_MESHVIEW_CUBETURN_H
#define CORVALE_MESHVIEW_CUBETURN_H

#include <cstdint>

// The cube's turn, one degree per frame: the angle of frame n (counted from
// 0) is n modulo 360. Only that remainder is kept, so the count can run for
// ever without overflowing.
class CubeTurn {
public:
    // Starts at frame `frame`.
    explicit CubeTurn(std::uint64_t frame = 0) : m_degrees(static_cast<int>(frame % kFullTurn)) {}

    // The current frame's angle in degrees, 0 to 359.
    float Angle() const { return static_cast<float>(m_degrees); }
    // On to the next frame.
    CubeTurn& operator++()
    {
        m_degrees = (m_degrees + 1) % kFullTurn;
        return *this;
    }

private:
    static constexpr int kFullTurn = 360;
    int m_degrees;
};

#endif
