#ifndef MESHVIEW_PLYREADER_H
#define MESHVIEW_PLYREADER_H

#include "HugePages.h"
#include "PlyContent.h"
#include "PlyHeader.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

// Reads an ASCII PLY file: the header (PlyHeader), then the vertex lines and
// the face lines right after it. Lines come from a Lines source (Next,
// BytesRead) and numbers from a Parser (Begin, Float, Int, Index, Count);
// Mesh reads with the fast pair, the stream-based pair is the reference.
//
// The counts are printed as they are found ("Vertices: ", "Properties: ",
// "Triangles: "). Values four to six of a vertex line are its normal, seven
// and eight its texture coordinate, whatever the header calls them.
template <class Lines, class Parser>
class PlyReader {
public:
    static PlyContent Read(std::istream& file)
    {
        PlyReader reader;
        const PlyHeader header(file);
        reader.ReadCounts(header);
        Lines lines(file);
        reader.ReadVertices(lines, header.properties, header.bodyBytes);
        reader.ReadFaces(lines, header.bodyBytes - std::min(header.bodyBytes, lines.BytesRead()));
        return std::move(reader.m_content);
    }

private:
    void ReadCounts(const PlyHeader& header)
    {
        if (!header.vertexCount)
            return;
        m_content.numVertices = Count(*header.vertexCount);
        std::cout << "Vertices: " << m_content.numVertices << std::endl;
        std::cout << "Properties: " << header.properties << std::endl;
        if (!header.faceCount)
            return;
        m_content.numTriangles = Count(*header.faceCount);
        std::cout << "Triangles: " << m_content.numTriangles << std::endl;
    }

    std::uint64_t Count(std::string_view text)
    {
        m_parser.Begin(text);
        return m_parser.Count();
    }

    void ReadVertices(Lines& lines, long properties, std::uint64_t bytesLeft)
    {
        const bool withNormals = properties > 5;
        const bool withTexCoords = properties > 7;
        const std::size_t reserved = LinesToReserve(m_content.numVertices, bytesLeft,
                                                    withTexCoords ? 8 : withNormals ? 6 : 3);
        auto& vertices = Create(m_content.vertices, 3 * reserved);
        auto* normals = withNormals ? &Create(m_content.normals, 3 * reserved) : nullptr;
        auto* texCoords = withTexCoords ? &Create(m_content.texCoords, 2 * reserved) : nullptr;

        for (std::uint64_t i = 0; i < m_content.numVertices; ++i) {
            NextLine(lines);
            Append(vertices, 3);
            if (normals)
                Append(*normals, 3);
            if (texCoords)
                Append(*texCoords, 2);
        }
    }

    void ReadFaces(Lines& lines, std::uint64_t bytesLeft)
    {
        auto& indices = Create(m_content.indices, 3 * LinesToReserve(m_content.numTriangles, bytesLeft, 4));
        for (std::uint64_t i = 0; i < m_content.numTriangles; ++i) {
            NextLine(lines);
            if (m_parser.Int() != 3)
                throw std::domain_error("Mesh::LoadPly - Not a triangular face");
            for (int corner = 0; corner < 3; ++corner)
                indices.push_back(NextIndex());
        }
    }

    // How many lines of valuesPerLine numbers the rest of the file can hold
    // at most (a digit and a separator per value). The declared counts are
    // only trusted up to this, so a bogus count cannot make the reader
    // allocate far more than the file could fill; the arrays grow as lines
    // really arrive.
    static std::size_t LinesToReserve(std::uint64_t declared, std::uint64_t bytesLeft,
                                      std::uint64_t valuesPerLine)
    {
        return static_cast<std::size_t>(std::min(declared, bytesLeft / (2 * valuesPerLine)));
    }

    template <typename T>
    static std::vector<T>& Create(std::optional<std::vector<T>>& array, std::size_t reserved)
    {
        array.emplace();
        array->reserve(reserved);
        HugePages::Advise(array->data(), array->capacity() * sizeof(T));
        return *array;
    }

    void NextLine(Lines& lines)
    {
        std::string_view line;
        if (!NextOrThrow(lines, line))
            throw std::domain_error("Mesh::LoadPly - Unexpected end of file");
        m_parser.Begin(line);
    }

    static bool NextOrThrow(Lines& lines, std::string_view& line)
    {
        try {
            return lines.Next(line);
        } catch (const std::length_error& e) {
            throw std::domain_error(std::string("Mesh::LoadPly - ") + e.what());
        }
    }

    void Append(std::vector<float>& array, int count)
    {
        for (int i = 0; i < count; ++i)
            array.push_back(m_parser.Float());
    }

    std::uint32_t NextIndex()
    {
        const std::uint32_t index = m_parser.Index();
        if (index >= m_content.numVertices)
            throw std::domain_error("Mesh::LoadPly - Index out of range");
        return index;
    }

    Parser m_parser;
    PlyContent m_content;
};

#endif
