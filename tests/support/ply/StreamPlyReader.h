#ifndef CORVALE_TESTS_SUPPORT_PLY_STREAMPLYREADER_H
#define CORVALE_TESTS_SUPPORT_PLY_STREAMPLYREADER_H

#include "MeshPlyReader.h"

#include <istream>

// The reference for MeshPlyReader: the same header steps, count lines,
// vertex and face lines and messages, done the plain way, with std::getline
// for every line and formatted extraction for every number
// (StreamLineParser). Reads string streams, whose lines stay within the
// mesh reader's line bound.
class StreamPlyReader {
public:
    static PlyContent Read(std::istream& file);
};

#endif
