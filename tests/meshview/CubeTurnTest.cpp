#include "CubeTurn.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Frame n shows the angle n modulo 360, also where a 32-bit frame count
// would overflow (2^31) or wrap (2^32).
TEST(CubeTurn, AngleIsTheFrameModulo360AcrossCountBoundaries)
{
    const std::uint64_t starts[] = {0, 355, (std::uint64_t(1) << 31) - 5, (std::uint64_t(1) << 32) - 5};
    for (std::uint64_t start : starts) {
        CubeTurn turn(start);
        for (std::uint64_t frame = start; frame < start + 10; ++frame, ++turn)
            EXPECT_EQ(turn.Angle(), float(frame % 360)) << "frame " << frame;
    }
}

}  // namespace
