#ifndef CORVALE_MODEL_OBJREADER_H
#define CORVALE_MODEL_OBJREADER_H

#include "Model.h"

#include <string>

// Reads Wavefront OBJ files through tinyobjloader: positions, normals,
// texture coordinates, vertex colours (v x y z r g b), polygons as the
// library triangulates them, point elements (p) or a file of bare vertices as
// a point cloud, and the materials' diffuse colour and image (Kd, map_Kd)
// as one material group per material. The separately indexed corners are
// welded into single-index vertices, one per distinct position, normal and
// texture coordinate triple, so shared corners stay shared.
//
// A missing .mtl file or image is a warning, never a failure. Every failure
// throws std::runtime_error whose message names the problem. Memory: the
// file's text, then what the library stores for it, bounded before it runs
// by a scan of the text (ObjTextScan) to a multiple of the file's size.
class ObjReader {
public:
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;
    // The library may use this multiple of the file's size, plus the floor.
    static constexpr std::size_t kParserBytesPerFileByte = 16;
    static constexpr std::size_t kParserBytesFloor = std::size_t(256) << 20;

    static Model Read(const std::string& path);
};

#endif
