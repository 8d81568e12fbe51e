/*
 * Copies the triangles in two passes, first the multiples of a step, then the others, and swaps
 * the result in.
 */
#include "TrianglePreview.h"

#include <algorithm>

std::size_t TrianglePreview::Reorder(std::vector<std::uint32_t>& triangles, std::size_t budget)
{
    const std::size_t count = triangles.size() / 3;
    if (count <= budget)
        return count;
    // Rounded up: 10 triangles with a budget of 4 give step 3 and put 0, 3, 6 and 9 in front.
    const std::size_t step = budget == 0 ? count : (count + budget - 1) / budget;

    std::vector<std::uint32_t> ordered;
    ordered.reserve(triangles.size());
    for (std::size_t t = 0; t < count; t += step)
        ordered.insert(ordered.end(), &triangles[3 * t], &triangles[3 * t] + 3);
    const std::size_t preview = ordered.size() / 3;
    for (std::size_t t = 0; t < count; ++t) {
        if (t % step != 0)
            ordered.insert(ordered.end(), &triangles[3 * t], &triangles[3 * t] + 3);
    }
    triangles.swap(ordered);
    return preview;
}
