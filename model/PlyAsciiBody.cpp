#include "PlyAsciiBody.h"

#include "BlockLineReader.h"
#include "PlyFaces.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Rows the arrays grow by while they are filled.
// Small enough that a batch's fresh rows are still in the cache when filled.
const std::size_t kBatchRows = std::size_t(1) << 13;

std::string LineNumber(std::uint64_t line) { return "Line " + std::to_string(line) + ": "; }

}  // namespace

void PlyAsciiBody::ReadVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model)
{
    model.vertexCount = static_cast<std::size_t>(vertex.count);
    if (m_lines.Blocks().BytesLeft() >= 0)  // the count has been checked against the size
        layout.Reserve(model, model.vertexCount);
    std::vector<PlyVertexLayout::Column> columns;
    for (std::uint64_t r = 0; r < vertex.count; ++r) {
        if (r % kBatchRows == 0) {
            layout.Resize(model, static_cast<std::size_t>(std::min<std::uint64_t>(vertex.count, r + kBatchRows)));
            columns = layout.Columns(model);
        }
        NextRecord(vertex, r);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const PlyVertexLayout::Column& column = columns[i];
            if (!column.out) {
                SkipProperty(vertex.properties[i]);
                continue;
            }
            column.Put(r, m_parser.Float());
        }
        EndRecord(vertex, r);
    }
}

void PlyAsciiBody::ReadFaces(const PlyElement& face, std::size_t indexProperty, std::uint64_t vertexCount,
                             Model& model)
{
    PlyFaces faces(vertexCount, model.triangles);
    faces.Reserve(face.count, m_lines.Blocks().BytesLeft(), 8);
    for (std::uint64_t f = 0; f < face.count; ++f) {
        NextRecord(face, f);
        for (std::size_t i = 0; i < face.properties.size(); ++i) {
            if (i != indexProperty) {
                SkipProperty(face.properties[i]);
                continue;
            }
            const std::uint64_t corners = m_parser.Index();
            EndRecord(face, f);
            if (corners == 3) {
                const long a = m_parser.SignedIndex();
                const long b = m_parser.SignedIndex();
                const long c = m_parser.SignedIndex();
                EndRecord(face, f);
                faces.Triangle(f, a, b, c);
                continue;
            }
            faces.Begin(f, corners);
            for (std::uint64_t c = 0; c < corners; ++c) {
                const long index = m_parser.SignedIndex();
                EndRecord(face, f);
                faces.Corner(index);
            }
        }
        EndRecord(face, f);
    }
}

void PlyAsciiBody::Skip(const PlyElement& element)
{
    for (std::uint64_t r = 0; r < element.count; ++r)
        NextRecord(element, r);
}

void PlyAsciiBody::NextRecord(const PlyElement& element, std::uint64_t record)
{
    ++m_line;
    std::string_view line;
    bool found = false;
    try {
        found = m_lines.Next(line);
    } catch (const BlockLineReader::LineTooLong& e) {
        throw std::runtime_error(LineNumber(m_line) + e.what());
    }
    if (!found)
        throw std::runtime_error("The file ends inside element '" + PlyPrintable(element.name) + "' (record "
                                 + std::to_string(record) + " of " + std::to_string(element.count) + ")");
    m_parser.Begin(line);
}

// Reads past a value or a list; stops at the first failure, which the
// record's end then reports. List counts, like indices, are read as 32-bit
// unsigned numbers: no count type of the format holds more.
void PlyAsciiBody::SkipProperty(const PlyProperty& property)
{
    const std::uint64_t items = property.isList ? m_parser.Index() : 1;
    for (std::uint64_t i = 0; i < items && !m_parser.Failed(); ++i)
        m_parser.Float();
}

void PlyAsciiBody::BadValue(const PlyElement& element, std::uint64_t record) const
{
    throw std::runtime_error(LineNumber(m_line) + "element '" + PlyPrintable(element.name) + "', record "
                             + std::to_string(record) + ": a value is missing or is no number");
}
