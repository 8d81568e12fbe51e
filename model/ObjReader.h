#ifndef CORVALE_MODEL_OBJREADER_H
#define CORVALE_MODEL_OBJREADER_H

#include "Model.h"

#include <istream>
#include <string>

// Reads Wavefront OBJ files (ObjBody reads the statements): positions,
// normals, texture coordinates, vertex colours (v x y z r g b), polygons of
// any number of corners triangulated in their own plane, line elements (l)
// as segments, point elements (p) or a file of bare vertices as a point
// cloud, and the materials' diffuse colour and image (Kd, map_Kd) as one
// material group per material. The separately indexed corners are welded
// into single-index vertices, one per distinct position, normal and texture
// coordinate triple, so shared corners stay shared.
//
// A missing .mtl file or image is a warning, never a failure. Every failure
// throws std::runtime_error whose message names the problem and, for a
// malformed statement, its line. The file is read in blocks: memory is what
// the model holds and a few arrays of the file's own numbers, so its size is
// bounded by memory alone.
class ObjReader {
public:
    static Model Read(const std::string& path);
    // The same for a stream of that file's bytes (a pipe, say): its
    // material libraries are found beside path.
    static Model Read(std::istream& file, const std::string& path);
};

#endif
