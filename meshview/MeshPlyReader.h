#ifndef CORVALE_MESHVIEW_MESHPLYREADER_H
#define CORVALE_MESHVIEW_MESHPLYREADER_H

#include "BlockLineReader.h"
#include "LineParser.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// The counts and arrays read from a PLY file, laid out as Mesh keeps them.
// An absent array means the file has no such attribute.
struct PlyContent {
    std::uint64_t numVertices = 0;
    std::uint64_t numTriangles = 0;
    std::optional<std::vector<float>> vertices;
    std::optional<std::vector<float>> normals;
    std::optional<std::vector<float>> texCoords;
    std::optional<std::vector<std::uint32_t>> indices;
};

// Reads the ASCII PLY files of the mesh viewer (Mesh::LoadPLY). The header is
// found line by line with these rules:
//  1. line 1 must be "ply", line 2 "format ascii 1.0" (else domain_error);
//  2. the first line holding "element vertex " gives the vertex count;
//  3. the lines right after it holding "property " are counted;
//  4. from the start of the file again, the first line holding
//     "element face " gives the triangle count;
//  5. the lines after it are read up to one holding "end_header".
// A search reads only while the stream is good; one that runs into the end
// finds nothing, and the later steps then find nothing either.
//
// The counts found are printed ("Vertices: ", "Properties: ", "Triangles: "),
// then the vertex lines and the face lines right after the header are read.
// Values four to six of a vertex line are its normal, seven and eight its
// texture coordinate, whatever the header calls them.
class MeshPlyReader {
public:
    // Reads from the start of file, which must be able to seek.
    static PlyContent Read(std::istream& file);

private:
    explicit MeshPlyReader(std::istream& file) : m_file(file) {}

    void ReadHeader();
    void FindCounts();
    std::uint64_t CountAfter(const std::string& line, std::size_t keywordLength);
    void PrintCounts() const;

    void ReadVertices(BlockLineReader& lines);
    void ReadFaces(BlockLineReader& lines);
    void NextLine(BlockLineReader& lines);
    void Append(std::vector<float>& array, int count);
    std::uint32_t NextIndex();

    std::istream& m_file;
    bool m_vertexElement = false;
    bool m_faceElement = false;
    long m_properties = 0;
    std::uint64_t m_bodyBytes = 0;  // what the file holds after the header
    LineParser m_parser;
    PlyContent m_content;
};

#endif
