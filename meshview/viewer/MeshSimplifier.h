#ifndef CORVALE_MESHVIEW_VIEWER_MESHSIMPLIFIER_H
#define CORVALE_MESHVIEW_VIEWER_MESHSIMPLIFIER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A coarse stand-in for a run of a large mesh's triangles, over the same
// vertices, for the frames drawn while the user drags the view. The run is
// first simplified by merging vertices that lie close together (clustering
// on a grid: fast, and it keeps the outline within about a cell); where that
// leaves nothing, every k-th triangle is taken instead, so a run that has
// triangles never vanishes.
class MeshSimplifier {
public:
    // triangles: triangleCount triangles of 3 indices, each below the vertex
    // count of positions (x y z per vertex). Returns at most budget triangles
    // as indices into the same vertices, in an order the vertex cache likes;
    // the triangles themselves when there are no more than budget.
    static std::vector<std::uint32_t> Simplify(const std::uint32_t* triangles, std::size_t triangleCount,
                                               const std::vector<float>& positions, std::size_t budget);
};

#endif
