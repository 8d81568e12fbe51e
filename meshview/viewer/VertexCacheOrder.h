#ifndef CORVALE_MESHVIEW_VIEWER_VERTEXCACHEORDER_H
#define CORVALE_MESHVIEW_VIEWER_VERTEXCACHEORDER_H

struct Model;

// The order in which a mesh draws fastest: within each material group the
// triangles follow one another so that neighbours share corners, which the
// vertex stage then shades once (its post-transform cache); the vertices are
// numbered in the order the triangles first use them, so that fetching them
// walks memory forwards. Every attribute moves with its vertex, vertices
// that no triangle uses follow the others in their old order, and each group
// keeps its run of triangles. Every triangle index must be below the vertex
// count.
class VertexCacheOrder {
public:
    // The model in drawing order; a point cloud comes back as it is. Throws
    // std::length_error when a material group reaches beyond the triangles.
    static Model Reordered(const Model& model);
};

#endif
