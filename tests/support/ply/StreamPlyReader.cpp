/*
 * Reads an ASCII PLY mesh in two stages: the header yields the vertex, property and face counts,
 * then the body is read line by line into float and index arrays. One parser serves both stages
 * and is reloaded for each line it reads. The body loops carry on from the stream position the
 * header search left behind, so nothing may read from the stream in between.
 */
#include "StreamPlyReader.h"

#include "StreamLineParser.h"

#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// The next line of the file, or "" when there is none.
std::string Line(std::istream& file)
{
    std::string line;
    std::getline(file, line);
    return line;
}

bool Holds(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// Reads on while the stream is good until a line holds text.
bool Find(std::istream& file, const char* text, std::string& line)
{
    // The state is checked before each read, so a last line without a line feed is still tested
    // although reading it sets the end-of-file flag.
    do {
        if (!file.good())
            return false;
        line = Line(file);
    } while (!Holds(line, text));
    return true;
}

std::uint64_t Count(StreamLineParser& parser, const std::string& line, std::size_t keywordLength)
{
    // keywordLength skips the text searched for: "element vertex 8" with 15 leaves "8".
    parser.Begin(line.substr(keywordLength));
    return parser.Count();
}

void BodyLine(std::istream& file, StreamLineParser& parser)
{
    std::string line;
    if (!std::getline(file, line))
        throw std::domain_error("Mesh::LoadPly - Unexpected end of file");
    parser.Begin(line);
}

void ReadFloats(StreamLineParser& parser, std::optional<std::vector<float>>& array, int count)
{
    // An absent array takes no value from the parser, so the next array continues at the same
    // place in the line.
    if (array)
        for (int i = 0; i < count; ++i)
            array->push_back(parser.Float());
}

}  // namespace

PlyContent StreamPlyReader::Read(std::istream& file)
{
    if (Line(file) != "ply")
        throw std::domain_error("Mesh::LoadPly - Not a PLY file");
    if (Line(file) != "format ascii 1.0")
        throw std::domain_error("Mesh::LoadPly - Not an ASCII PLY file");

    StreamLineParser parser;
    PlyContent content;
    std::string line;
    long properties = 0;
    if (Find(file, "element vertex ", line)) {
        content.numVertices = Count(parser, line, 15);
        while (file.good() && Holds(Line(file), "property "))
            ++properties;
        std::cout << "Vertices: " << content.numVertices << "\nProperties: " << properties << std::endl;
        // The property loop has consumed the first line after the properties, often the face
        // element itself, so the search restarts from the top.
        file.seekg(0);
        if (Find(file, "element face ", line)) {
            content.numTriangles = Count(parser, line, 13);
            std::cout << "Triangles: " << content.numTriangles << std::endl;
            Find(file, "end_header", line);
        }
    }

    content.vertices.emplace();
    // Six properties stand for position and normal, eight add texture coordinates; with seven, the
    // last value of a line is not read.
    if (properties > 5)
        content.normals.emplace();
    if (properties > 7)
        content.texCoords.emplace();
    for (std::uint64_t i = 0; i < content.numVertices; ++i) {
        BodyLine(file, parser);
        ReadFloats(parser, content.vertices, 3);
        ReadFloats(parser, content.normals, 3);
        ReadFloats(parser, content.texCoords, 2);
    }

    content.indices.emplace();
    for (std::uint64_t i = 0; i < content.numTriangles; ++i) {
        BodyLine(file, parser);
        if (parser.Int() != 3)
            throw std::domain_error("Mesh::LoadPly - Not a triangular face");
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint32_t index = parser.Index();
            // With 8 vertices, index 7 passes and 8 throws.
            if (index >= content.numVertices)
                throw std::domain_error("Mesh::LoadPly - Index out of range");
            content.indices->push_back(index);
        }
    }
    return content;
}
