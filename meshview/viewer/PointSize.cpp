/*
 * Picks a starting disc size from the point count and the viewport, and keeps later changes to it
 * in range.
 */
#include "PointSize.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.141592653589793;
// The framed sphere's radius, as a share of the viewport's narrower side.
const double kFramedRadius = 0.45;

}  // namespace

int PointSize::ForCloud(std::size_t count, int width, int height)
{
    const double radius = kFramedRadius * std::max(1, std::min(width, height));
    // 1000 points in 800 x 600: radius 270, spacing about 15.1, size 8.
    const double spacing = std::sqrt(kPi * radius * radius / double(std::max<std::size_t>(count, 1)));
    return int(std::clamp(std::lround(0.5 * spacing), 2L, long(kLargestStart)));
}

int PointSize::Step(int size, int steps, int largest)
{
    // Even a largest below 1 leaves clamp a valid range.
    const int top = std::max(kSmallest, std::min(kLargest, largest));
    return std::clamp(size + steps, kSmallest, top);
}
