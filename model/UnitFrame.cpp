/*
 * Moves and scales vertex positions in place so that they lie within distance 1 of the origin, and
 * returns the centre and radius that undo this. One pass finds the bounding box, whose middle is
 * the centre; a second finds the farthest vertex from it, and a third rewrites the floats. Points
 * with a NaN coordinate don't affect the fit.
 */
#include "UnitFrame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

bool IsNumberPoint(const float* p) { return !std::isnan(p[0]) && !std::isnan(p[1]) && !std::isnan(p[2]); }

// Without an early way out, so that the compiler tests several values at once.
bool AnyInfinite(const std::vector<float>& values)
{
    int any = 0;  // an int, which the compiler vectorises where it keeps a bool apart
    for (float value : values)
        any |= std::isinf(value);
    return any != 0;
}

}  // namespace

void UnitFrame::RefuseInfinite(const std::vector<float>& positions)
{
    if (!AnyInfinite(positions))
        return;
    // Runs only once an infinity is known to exist, to name the first: index 7 is vertex 2,
    // coordinate y.
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (std::isinf(positions[i]))
            throw std::runtime_error("Vertex " + std::to_string(i / 3) + " has an infinite " + "xyz"[i % 3]
                                     + " coordinate; the model has no finite extent");
}

UnitFrame UnitFrame::Fit(std::vector<float>& positions)
{
    // Must come first: IsNumberPoint lets infinities through, and one would spoil the centre and
    // scale.
    RefuseInfinite(positions);
    UnitFrame frame;
    double low[3], high[3];
    std::fill_n(low, 3, std::numeric_limits<double>::infinity());
    std::fill_n(high, 3, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3) {
        const float* p = &positions[i];
        if (!IsNumberPoint(p))
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], double(p[axis]));
            high[axis] = std::max(high[axis], double(p[axis]));
        }
    }
    // Still inverted when no point was counted.
    if (low[0] > high[0]) {
        if (!positions.empty())
            throw std::runtime_error("No vertex has a position that is a number");
        return frame;
    }
    for (int axis = 0; axis < 3; ++axis)
        frame.m_centre[axis] = 0.5 * low[axis] + 0.5 * high[axis];
    double farthest = 0.0;
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3) {
        const float* p = &positions[i];
        if (!IsNumberPoint(p))
            continue;
        // Squared in double, as the square of a large float would overflow a float.
        double squared = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double d = p[axis] - frame.m_centre[axis];
            squared += d * d;
        }
        farthest = std::max(farthest, squared);
    }
    // When all counted points coincide the initial radius stays, since zero would make the scale
    // infinite.
    if (farthest > 0.0)
        frame.m_radius = std::sqrt(farthest);
    const double scale = 1.0 / frame.m_radius;
    // With x from 2 to 6 and y, z constant, centre 4 and radius 2 map x to -1 to 1. NaN
    // coordinates stay NaN.
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3)
        for (int axis = 0; axis < 3; ++axis)
            positions[i + axis] = float((positions[i + axis] - frame.m_centre[axis]) * scale);
    return frame;
}

UnitFrame UnitFrame::Fit(Model& model)
{
    UnitFrame frame = Fit(model.positions);
    // The centre found is relative to the model's origin, so the origin moves into the frame and
    // is cleared, lest it count twice.
    for (int axis = 0; axis < 3; ++axis) {
        frame.m_centre[axis] += model.origin[axis];
        model.origin[axis] = 0.0;
    }
    return frame;
}
