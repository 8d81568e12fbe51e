#include "PlyAsciiBody.h"

#include "BlockLineReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Rows the arrays grow by while they are filled.
// Small enough that a batch's fresh rows are still in the cache when filled.
const std::size_t kBatchRows = std::size_t(1) << 13;

std::string LineNumber(std::uint64_t line) { return "Line " + std::to_string(line) + ": "; }

// Whether every property is a scalar other than a double: the elements
// whose records may be read on the plain path.
bool AllPlainScalars(const PlyElement& element)
{
    for (const PlyProperty& property : element.properties)
        if (property.isList || property.type == PlyScalarType::Float64)
            return false;
    return true;
}

// How many of the first properties are float scalars.
std::size_t LeadingFloats(const PlyElement& element)
{
    std::size_t floats = 0;
    while (floats < element.properties.size() && !element.properties[floats].isList
           && element.properties[floats].type == PlyScalarType::Float32)
        ++floats;
    return floats;
}

}  // namespace

void PlyAsciiBody::ReadVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model)
{
    model.vertexCount = static_cast<std::size_t>(vertex.count);
    if (m_lines.Blocks().BytesLeft() >= 0)  // the count has been checked against the size
        layout.Reserve(model, model.vertexCount);
    const bool plain = AllPlainScalars(vertex);
    std::vector<float> leadingFloats(LeadingFloats(vertex));
    std::vector<PlyVertexLayout::Column> columns;
    for (std::uint64_t r = 0; r < vertex.count; ++r) {
        if (r % kBatchRows == 0) {
            layout.Resize(model, static_cast<std::size_t>(std::min<std::uint64_t>(vertex.count, r + kBatchRows)));
            columns = layout.Columns(model);
        }
        NextRecord(vertex, r);
        if (plain && ReadPlainVertex(vertex, columns, leadingFloats, r))
            continue;
        RestartRecord();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const PlyVertexLayout::Column& column = columns[i];
            if (!column.Used()) {
                SkipProperty(vertex, r, vertex.properties[i]);
                continue;
            }
            column.Put(r, ReadValue(vertex, r, vertex.properties[i], column.InFloats() ? Use::Float : Use::Double));
        }
        EndRecord(vertex, r);
    }
}

// The values that a plain record has are stored as the checked path would
// store them; the leading floats, the usual vertex, are read in one go.
bool PlyAsciiBody::ReadPlainVertex(const PlyElement& vertex, const std::vector<PlyVertexLayout::Column>& columns,
                                   std::vector<float>& leadingFloats, std::uint64_t record)
{
    const std::size_t floats = leadingFloats.size();
    if (m_parser.PlainFloats(leadingFloats.data(), floats) != floats)
        return false;
    for (std::size_t i = 0; i < floats; ++i)
        columns[i].PutFloat(record, leadingFloats[i]);
    for (std::size_t i = floats; i < columns.size(); ++i) {
        const PlyScalarType type = vertex.properties[i].type;
        if (type == PlyScalarType::Float32) {
            float value;
            if (!m_parser.PlainFloat(value))
                return false;
            columns[i].PutFloat(record, value);
            continue;
        }
        std::uint32_t value;
        if (!m_parser.PlainInteger(value) || value > PlyScalarHighest(type))
            return false;
        if (columns[i].Used())
            columns[i].Put(record, double(value));
    }
    return true;
}

void PlyAsciiBody::ReadFaces(const PlyElement& face, std::size_t indexProperty, std::uint64_t vertexCount, Model& model,
                             PlyFaces::Kind kind)
{
    const PlyProperty& list = face.properties[indexProperty];
    const bool polygons = kind == PlyFaces::Kind::Polygons;
    PlyFaces faces(vertexCount, model.triangles, kind, PlyFaces::RestartIndex(list.type));
    faces.Reserve(face.count, m_lines.Blocks().BytesLeft(), 8);
    const bool plain = polygons && face.properties.size() == 1;
    for (std::uint64_t f = 0; f < face.count; ++f) {
        NextRecord(face, f);
        std::uint32_t corners[3];
        if (plain && ReadPlainTriangle(list, corners)) {
            faces.Triangle(f, corners[0], corners[1], corners[2]);
            continue;
        }
        RestartRecord();
        for (std::size_t i = 0; i < face.properties.size(); ++i) {
            if (i != indexProperty) {
                SkipProperty(face, f, face.properties[i]);
                continue;
            }
            const std::uint64_t corners = ReadListCount(face, f, list);
            if (corners == 3 && polygons) {
                const long a = ReadIndex(face, f, list);
                const long b = ReadIndex(face, f, list);
                const long c = ReadIndex(face, f, list);
                EndRecord(face, f);
                faces.Triangle(f, a, b, c);
                continue;
            }
            faces.Begin(f, corners);
            for (std::uint64_t c = 0; c < corners; ++c) {
                const long index = ReadIndex(face, f, list);
                EndRecord(face, f);
                faces.Corner(index);
            }
        }
        EndRecord(face, f);
    }
}

bool PlyAsciiBody::ReadPlainTriangle(const PlyProperty& list, std::uint32_t (&corners)[3])
{
    std::uint32_t values[4];
    if (m_parser.PlainIntegers(values, 4) != 4 || values[0] != 3)
        return false;
    const long highest = PlyScalarHighest(list.type);
    for (int i = 0; i < 3; ++i) {
        if (values[i + 1] > highest)
            return false;
        corners[i] = values[i + 1];
    }
    return true;
}

// Parses every value, so that a skipped element is held to the same rules
// as the others, and a file and a pipe of the same bytes agree.
void PlyAsciiBody::Skip(const PlyElement& element)
{
    for (std::uint64_t r = 0; r < element.count; ++r) {
        NextRecord(element, r);
        for (const PlyProperty& property : element.properties)
            SkipProperty(element, r, property);
        EndRecord(element, r);
    }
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

double PlyAsciiBody::ReadFloating(const PlyElement& element, std::uint64_t record, const PlyProperty& property, Use use)
{
    double nonFinite = 0.0;
    if (m_parser.NonFinite(nonFinite))
        return nonFinite;
    if (property.type == PlyScalarType::Float64)
        return ReadDouble(element, record, property, use);
    const bool failedBefore = m_parser.Failed();
    const float value = m_parser.Float();
    // The parser fails an overflow with the type's limit.
    if (!failedBefore && m_parser.Failed() && std::fabs(value) == FLT_MAX)
        BeyondType(element, record, property, property.type, false);
    m_parser.EndValue();
    return value;
}

long PlyAsciiBody::ReadOtherInteger(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                                    PlyScalarType type, bool isCount)
{
    const bool failedBefore = m_parser.Failed();
    const long value = m_parser.SignedIndex();
    if (!failedBefore && m_parser.Failed() && (value == LONG_MAX || value == LONG_MIN))
        BeyondType(element, record, property, type, isCount);
    m_parser.EndValue();
    if (!m_parser.Failed() && (value < PlyScalarLowest(type) || value > PlyScalarHighest(type)))
        DoesNotFit(element, record, property, double(value), type, isCount);
    return value;
}

// A double that is kept in a float must fit it.
double PlyAsciiBody::ReadDouble(const PlyElement& element, std::uint64_t record, const PlyProperty& property, Use use)
{
    const bool failedBefore = m_parser.Failed();
    const double value = m_parser.Double();
    if (!failedBefore && m_parser.Failed() && std::fabs(value) == DBL_MAX)
        BeyondType(element, record, property, property.type, false);
    m_parser.EndValue();
    if (use == Use::Float && std::isfinite(value) && std::fabs(value) > FLT_MAX)
        DoesNotFit(element, record, property, value, "is beyond the range of a float");
    return use == Use::Skip ? 0.0 : value;
}

// A negative count is a count that does not fit, whatever its type holds.
std::uint64_t PlyAsciiBody::ReadOtherListCount(const PlyElement& element, std::uint64_t record, const PlyProperty& list)
{
    const long count = ReadOtherInteger(element, record, list, list.countType, true);
    EndRecord(element, record);
    if (count < 0)
        DoesNotFit(element, record, list, double(count), list.countType, true);
    return static_cast<std::uint64_t>(count);
}

// Reads past a value or a list by its types; stops at the first failure,
// which the record's end then reports.
void PlyAsciiBody::SkipProperty(const PlyElement& element, std::uint64_t record, const PlyProperty& property)
{
    const std::uint64_t items = property.isList ? ReadListCount(element, record, property) : 1;
    for (std::uint64_t i = 0; i < items && !m_parser.Failed(); ++i)
        ReadValue(element, record, property, Use::Skip);
}

void PlyAsciiBody::DoesNotFit(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                              double value, PlyScalarType type, bool isCount) const
{
    DoesNotFit(element, record, property, value,
               std::string(isCount ? "(a list count) " : "") + "does not fit its type " + PlyScalarTypeName(type));
}

void PlyAsciiBody::DoesNotFit(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                              double value, const std::string& problem) const
{
    throw std::runtime_error(LineNumber(m_line) + "element '" + PlyPrintable(element.name) + "', record "
                             + std::to_string(record) + ", property '" + PlyPrintable(property.name) + "': the value "
                             + PlyNumberText(value) + " " + problem);
}

void PlyAsciiBody::BeyondType(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                              PlyScalarType type, bool isCount) const
{
    throw std::runtime_error(LineNumber(m_line) + "element '" + PlyPrintable(element.name) + "', record "
                             + std::to_string(record) + ", property '" + PlyPrintable(property.name)
                             + "': " + (isCount ? "a list count" : "a value") + " is beyond the range of its type "
                             + PlyScalarTypeName(type));
}

void PlyAsciiBody::BadValue(const PlyElement& element, std::uint64_t record) const
{
    throw std::runtime_error(LineNumber(m_line) + "element '" + PlyPrintable(element.name) + "', record "
                             + std::to_string(record) + ": a value is missing or is no number");
}
