#ifndef CORVALE_MODEL_PLYREADER_H
#define CORVALE_MODEL_PLYREADER_H

#include "Model.h"

#include <istream>
#include <string>

// Reads PLY files as other software writes them: ASCII and both binary byte
// orders, vertex properties by name, faces of any size. Needs no GL context.
// Every failure throws std::runtime_error whose message names the problem.
//
// Memory: the arrays of the result and one read block. The arrays grow with
// what the file really holds, never beyond what its size allows, whatever
// counts the header declares; lines and the header have a length bound.
class PlyReader {
public:
    // keep: a further scalar vertex property whose values the model keeps
    // in Model::scalars (PlyVertexLayout); empty: none.
    static Model Read(const std::string& path, const std::string& keep = std::string());
    // The same from an open stream at the file's first byte, read to the end
    // of the last element; a stream that cannot seek (a pipe) works too.
    static Model Read(std::istream& file, const std::string& keep = std::string());
};

#endif
