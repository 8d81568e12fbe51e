#ifndef CORVALE_MODEL_PLYASCIIBODY_H
#define CORVALE_MODEL_PLYASCIIBODY_H

#include "BlockLineReader.h"
#include "LineParser.h"
#include "Model.h"
#include "PlyDescription.h"
#include "PlyFaces.h"
#include "PlyVertexLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the elements of an ASCII PLY body, one record per line, the values
// separated by white space (a carriage return before the line feed is one).
// Every value is read by its declared type, in the elements that are read
// and in those that are skipped alike; float and double values may be NaN
// or infinite, written as printf writes them ("nan", "-inf", "INF").
// Values after a record's last property are ignored. Throws
// std::runtime_error naming the line for a missing value, text that is no
// number, a value outside its type's range (a double of an attribute
// outside the float range, which is all the model keeps of its attributes)
// or a body that ends inside an element.
class PlyAsciiBody {
public:
    // headerLines: the body's first line is the one after these. The
    // declared counts are trusted as PlyBinaryBody trusts them.
    PlyAsciiBody(BlockLineReader& lines, std::size_t headerLines) : m_lines(lines), m_line(headerLines) {}

    void ReadVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model);
    void ReadFaces(const PlyElement& face, std::size_t indexProperty, std::uint64_t vertexCount, Model& model,
                   PlyFaces::Kind kind = PlyFaces::Kind::Polygons);
    void Skip(const PlyElement& element);

private:
    // What becomes of a value: passed over, kept in a float (an attribute),
    // or kept as a double (the kept scalar alone).
    enum class Use { Skip, Float, Double };

    // Room for the values of a plain record, its float properties first,
    // and the largest value of each of its integers.
    struct PlainRow {
        std::vector<float> floats;
        std::vector<std::uint32_t> integers;
        std::vector<std::uint32_t> highest;

        bool Empty() const { return floats.empty() && integers.empty(); }
    };

    static PlainRow PlainRowOf(const PlyElement& element);
    static PlainRow TriangleRow(const PlyElement& face, const PlyProperty& list, bool polygons);

    // The plain way: a record whose values are all plain and within their
    // types (see LineParser::PlainRecord) is read straight from the text
    // and taken, with nothing left to check. Any other record is left, not
    // taken, to the checked way, which reads it and reports what is wrong.
    // Both read the records from first on while they are plain, up to end,
    // and give the first that they leave.
    std::uint64_t ReadPlainVertices(const std::vector<PlyVertexLayout::Column>& columns, PlainRow& row,
                                    std::uint64_t first, std::uint64_t end);
    // Faces of three corners.
    std::uint64_t ReadPlainTriangles(PlainRow& row, PlyFaces& faces, std::uint64_t first, std::uint64_t end);
    bool ReadPlainVertex(const std::vector<PlyVertexLayout::Column>& columns, PlainRow& row, std::uint64_t record);
    // The values of the next record into row, and its line's length.
    bool ReadPlainValues(PlainRow& row, std::size_t& length)
    {
        if (row.Empty()
            || !m_parser.PlainRecord(m_lines.Window(), row.floats.data(), row.floats.size(), row.integers.data(),
                                     row.integers.size(), length))
            return false;
        for (std::size_t i = 0; i < row.integers.size(); ++i)
            if (row.integers[i] > row.highest[i])
                return false;
        return true;
    }
    bool TakePlainRecord(std::size_t length)
    {
        if (!m_lines.TakeLine(length))
            return false;
        ++m_line;
        return true;
    }

    // The checked way, for one record.
    void NextRecord(const PlyElement& element, std::uint64_t record);
    void ReadCheckedVertex(const PlyElement& vertex, const std::vector<PlyVertexLayout::Column>& columns,
                           std::uint64_t record);
    void ReadCheckedFace(const PlyElement& face, std::size_t indexProperty, std::uint64_t record, bool polygons,
                         PlyFaces& faces);
    // A value that failed to parse is 0 here; the record's end reports it.
    // A value must end at white space; an integer type takes whole numbers
    // within its range only. Plain values are read here; the checks for
    // all others (NaN and infinities, exponents, long numbers, doubles,
    // overflow, failures) sit on the way of those values alone.
    double ReadValue(const PlyElement& element, std::uint64_t record, const PlyProperty& property, Use use)
    {
        if (PlyScalarIsInteger(property.type))
            return static_cast<double>(ReadInteger(element, record, property, property.type, false));
        float plain;
        if (property.type == PlyScalarType::Float32 && m_parser.PlainFloat(plain))
            return plain;
        return ReadFloating(element, record, property, use);
    }
    double ReadFloating(const PlyElement& element, std::uint64_t record, const PlyProperty& property, Use use);
    long ReadInteger(const PlyElement& element, std::uint64_t record, const PlyProperty& property, PlyScalarType type,
                     bool isCount)
    {
        long value;
        return ReadPlainInteger(element, record, property, type, isCount, value)
                   ? value
                   : ReadOtherInteger(element, record, property, type, isCount);
    }
    // False, having read nothing, for an integer that is not plain.
    bool ReadPlainInteger(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                          PlyScalarType type, bool isCount, long& value)
    {
        std::uint32_t plain;
        if (!m_parser.PlainInteger(plain))
            return false;
        if (plain > PlyScalarHighest(type))
            DoesNotFit(element, record, property, double(plain), type, isCount);
        value = static_cast<long>(plain);
        return true;
    }
    long ReadOtherInteger(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                          PlyScalarType type, bool isCount);
    double ReadDouble(const PlyElement& element, std::uint64_t record, const PlyProperty& property, Use use);
    std::uint64_t ReadListCount(const PlyElement& element, std::uint64_t record, const PlyProperty& list)
    {
        long count;
        if (ReadPlainInteger(element, record, list, list.countType, true, count))
            return static_cast<std::uint64_t>(count);
        return ReadOtherListCount(element, record, list);
    }
    std::uint64_t ReadOtherListCount(const PlyElement& element, std::uint64_t record, const PlyProperty& list);
    long ReadIndex(const PlyElement& element, std::uint64_t record, const PlyProperty& list)
    {
        return ReadInteger(element, record, list, list.type, false);
    }
    void SkipProperty(const PlyElement& element, std::uint64_t record, const PlyProperty& property);
    // Throws when a value of the record so far has failed.
    void EndRecord(const PlyElement& element, std::uint64_t record)
    {
        if (m_parser.Failed())
            BadValue(element, record);
    }
    [[noreturn]] void BadValue(const PlyElement& element, std::uint64_t record) const;
    // A number whose text is beyond what its type (or a long) can hold.
    [[noreturn]] void BeyondType(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                                 PlyScalarType type, bool isCount) const;
    [[noreturn]] void DoesNotFit(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                                 double value, PlyScalarType type, bool isCount) const;
    [[noreturn]] void DoesNotFit(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                                 double value, const std::string& problem) const;

    BlockLineReader& m_lines;
    std::uint64_t m_line;
    LineParser m_parser;
};

#endif
