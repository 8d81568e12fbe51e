#ifndef CORVALE_MESHVIEW_VIEWER_POINTSIZE_H
#define CORVALE_MESHVIEW_VIEWER_POINTSIZE_H

#include <cstddef>

// The diameter in pixels of the discs that show a point cloud: large enough
// that a handful of points is plainly visible, small enough that a dense
// scan keeps its detail, and changed step by step by the user.
class PointSize {
public:
    static constexpr int kSmallest = 1;
    static constexpr int kLargestStart = 10;
    static constexpr int kLargest = 64;

    // For count points framed in a viewport of this size: about half the
    // spacing the points would have if they covered the framed sphere's disc
    // evenly, within 2 and kLargestStart.
    static int ForCloud(std::size_t count, int width, int height);
    // size moved by steps pixels, within kSmallest and the smaller of
    // kLargest and largest (what the driver draws).
    static int Step(int size, int steps, int largest);
};

#endif
