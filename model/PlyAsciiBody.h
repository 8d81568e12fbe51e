#ifndef CORVALE_MODEL_PLYASCIIBODY_H
#define CORVALE_MODEL_PLYASCIIBODY_H

#include "LineParser.h"
#include "PlyDescription.h"
#include "Model.h"
#include "PlyVertexLayout.h"

#include <cstddef>
#include <cstdint>

class BlockLineReader;

// Reads the elements of an ASCII PLY body, one record per line, the values
// separated by white space (a carriage return before the line feed is one).
// Values after a record's last property are ignored. Throws
// std::runtime_error naming the line for a missing value, text that is no
// number, or a body that ends inside an element.
class PlyAsciiBody {
public:
    // headerLines: the body's first line is the one after these. The
    // declared counts are trusted as PlyBinaryBody trusts them.
    PlyAsciiBody(BlockLineReader& lines, std::size_t headerLines) : m_lines(lines), m_line(headerLines) {}

    void ReadVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model);
    void ReadFaces(const PlyElement& face, std::size_t indexProperty, std::uint64_t vertexCount, Model& model);
    void Skip(const PlyElement& element);

private:
    void NextRecord(const PlyElement& element, std::uint64_t record);
    void SkipProperty(const PlyProperty& property);
    // Throws when a value of the record so far has failed.
    void EndRecord(const PlyElement& element, std::uint64_t record)
    {
        if (m_parser.Failed())
            BadValue(element, record);
    }
    [[noreturn]] void BadValue(const PlyElement& element, std::uint64_t record) const;

    BlockLineReader& m_lines;
    std::uint64_t m_line;
    LineParser m_parser;
};

#endif
