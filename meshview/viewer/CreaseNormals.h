#ifndef CORVALE_MESHVIEW_VIEWER_CREASENORMALS_H
#define CORVALE_MESHVIEW_VIEWER_CREASENORMALS_H

#include <cstddef>

struct Model;

// Normals for a triangle mesh that brings none, keeping its edges: around
// each vertex, faces that meet across an edge at no more than the crease
// angle share one smooth normal, the area-weighted mean of their normals;
// faces that meet at more than that angle get normals of their own at that
// corner, so the vertex is split into one copy per smooth group. A cube of 8
// vertices becomes 24 with one normal per face; a finely tessellated sphere
// stays one smooth surface. At 180 degrees every vertex gets the mean of all
// faces around it and nothing is split. Triangles face the side from which
// their corners run counter-clockwise.
class CreaseNormals {
public:
    static constexpr float kDefaultAngle = 40.0f;  // degrees

    // Gives a model of triangles without normals its normals, appending the
    // split copies of vertices (with their positions, texture coordinates and
    // colours) and pointing the triangles' corners at them; the triangles
    // keep their order. Leaves a model with normals or without triangles
    // alone. Returns how many vertices were added.
    //
    // Every triangle index must be below the vertex count. A vertex that no
    // triangle with an area uses, or whose triangles' normals cancel out,
    // gets the zero vector; triangles with a coordinate that is not finite or
    // without area carry no weight and join the first group of their
    // corners. Throws std::length_error when the split vertices could not be
    // numbered in 32 bits.
    static std::size_t Apply(Model& model, float creaseDegrees = kDefaultAngle);
};

#endif
