#ifndef CORVALE_MESHVIEW_VIEWER_SMOOTHNORMALS_H
#define CORVALE_MESHVIEW_VIEWER_SMOOTHNORMALS_H

#include <cstdint>
#include <vector>

// Per-vertex normals for a triangle mesh that brings none: each vertex gets
// the normalised sum of the normals of the triangles around it, weighted by
// their areas, so small sliver triangles barely count. Triangles face the
// side from which their corners run counter-clockwise.
class SmoothNormals {
public:
    // positions: x y z per vertex; triangles: 3 indices each, all of them
    // below the vertex count. Returns nx ny nz per vertex. A vertex that no
    // triangle with an area uses, or whose triangles' normals cancel out,
    // keeps the zero vector; triangles with a coordinate that is not finite
    // are left out.
    static std::vector<float> Compute(const std::vector<float>& positions, const std::vector<std::uint32_t>& triangles);
};

#endif
