#ifndef MESHVIEW_PLYHEADER_H
#define MESHVIEW_PLYHEADER_H

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

// What the header of an ASCII PLY file tells the reader, found line by line
// with these rules:
//  1. line 1 must be "ply", line 2 "format ascii 1.0" (else domain_error);
//  2. the first line holding "element vertex " gives the vertex count;
//  3. the lines right after it holding "property " are counted;
//  4. from the start of the file again, the first line holding
//     "element face " gives the triangle count;
//  5. the lines after it are read up to one holding "end_header".
// A search reads only while the stream is good; one that runs into the end
// finds nothing, and the later steps then find nothing either. The counts
// are kept as the text after their keyword, for the caller's number parser.
class PlyHeader {
public:
    // Reads from the start of file and leaves it where the body begins.
    explicit PlyHeader(std::istream& file);

    // Present when the vertex element was found.
    std::optional<std::string> vertexCount;
    long properties = 0;
    // Present when the face element was found.
    std::optional<std::string> faceCount;
    // What the file holds after the header (0 when the stream has failed).
    std::uint64_t bodyBytes = 0;
};

#endif
