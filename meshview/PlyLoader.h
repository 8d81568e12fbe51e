#ifndef MESHVIEW_PLYLOADER_H
#define MESHVIEW_PLYLOADER_H

#include "PlyModel.h"

#include <string>

// Reads PLY files as other software writes them: ASCII and both binary byte
// orders, vertex properties by name, faces of any size. Needs no GL context.
// Every failure throws std::runtime_error whose message names the problem.
class PlyLoader {
public:
    static PlyModel Load(const std::string& path);
};

#endif
