#ifndef CORVALE_MESHVIEW_VIEWER_PREVIEWVERTICES_H
#define CORVALE_MESHVIEW_VIEWER_PREVIEWVERTICES_H

#include <cstdint>
#include <vector>

struct Model;

// Gives a simplified copy of a model's triangles vertices of its own, each
// triangle lit flat as the face that it is. The simplifier keeps one vertex
// of each cluster that it merges, and that vertex's normal belongs to a
// face of the full model: where small separate parts shrink to a triangle
// or two, that normal has little to do with the triangle, and the preview
// shows dark or glaring where the model does not.
class PreviewVertices {
public:
    // Appends to the model three copies of vertices for each triangle of
    // preview, with the triangle's normal (the vertex's own for a triangle
    // without area), and points preview at them. Does nothing to a model
    // without normals, which is drawn unlit.
    static void Separate(Model& model, std::vector<std::uint32_t>& preview);
};

#endif
