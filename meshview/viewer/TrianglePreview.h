#ifndef CORVALE_MESHVIEW_VIEWER_TRIANGLEPREVIEW_H
#define CORVALE_MESHVIEW_VIEWER_TRIANGLEPREVIEW_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A coarse picture of a large mesh for the frames drawn while the user drags
// it: every k-th triangle, spread evenly over the whole model. The triangles
// are reordered so that the preview is a prefix of the index array, and one
// index buffer serves both the preview and the full frame.
class TrianglePreview {
public:
    // triangles: 3 indices each. Moves every k-th triangle to the front,
    // keeping the order within both parts, with k the smallest step that
    // leaves at most budget triangles in front. Returns how many triangles
    // the preview has: all of them when there are no more than budget.
    static std::size_t Reorder(std::vector<std::uint32_t>& triangles, std::size_t budget);
};

#endif
