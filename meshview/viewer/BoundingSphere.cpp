/*
 * Computes a sphere around a packed point list in two walks: the first finds the bounding box and
 * so the centre, the second the greatest distance from it. Both must skip the same points, or one
 * left out of the box could still set the radius.
 */
#include "BoundingSphere.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

bool isFinitePoint(const float* p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

}  // namespace

BoundingSphere::BoundingSphere() : m_centre(0.0f, 0.0f, 0.0f), m_radius(1.0f) {}

BoundingSphere::BoundingSphere(const Vector& centre, float radius) : m_centre(centre), m_radius(radius) {}

BoundingSphere BoundingSphere::Of(const std::vector<float>& positions)
{
    // Double precision: the box of points far from the origin must not lose
    // the extent of a small model.
    double low[3], high[3];
    // Inverted infinite bounds let the first finite point set both ends of each axis.
    std::fill_n(low, 3, std::numeric_limits<double>::infinity());
    std::fill_n(high, 3, -std::numeric_limits<double>::infinity());
    bool any = false;
    // An incomplete triple at the end is ignored: 7 floats give two points.
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3) {
        const float* p = &positions[i];
        if (!isFinitePoint(p))
            continue;
        any = true;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], double(p[axis]));
            high[axis] = std::max(high[axis], double(p[axis]));
        }
    }
    // Without a point the bounds are still infinite, and their midpoint would be NaN.
    if (!any)
        return BoundingSphere();

    double centre[3];
    for (int axis = 0; axis < 3; ++axis)
        centre[axis] = 0.5 * (low[axis] + high[axis]);
    double farthest = 0.0;
    for (std::size_t i = 0; i + 3 <= positions.size(); i += 3) {
        const float* p = &positions[i];
        if (!isFinitePoint(p))
            continue;
        const double dx = p[0] - centre[0], dy = p[1] - centre[1], dz = p[2] - centre[2];
        // Squared distances suffice for comparing, so one root at the end is enough. A box from
        // (0, 0, 0) to (2, 4, 4) has centre (1, 2, 2); a point at its corner gives 1 + 4 + 4 = 9,
        // hence radius 3.
        farthest = std::max(farthest, dx * dx + dy * dy + dz * dz);
    }
    const float radius = float(std::sqrt(farthest));
    const Vector middle(static_cast<float>(centre[0]), static_cast<float>(centre[1]), static_cast<float>(centre[2]));
    return BoundingSphere(middle, radius > 0.0f ? radius : 1.0f);
}
