/*
 * Reads the records of an ASCII PLY body into a Model's vertices and triangles, one line per
 * record. Two ways share the line reader, the parser and the line number: the plain way parses a
 * whole record from the reader's window and takes its line only once the values are accepted, so a
 * refused record is still there for the checked way, which reads it value by value and throws on
 * what is wrong. Both add one to the line number per record, which the messages rely on. Elements
 * have to be read or skipped in file order, because each call consumes the next lines.
 */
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

}  // namespace

// The plain records of the element: its float scalars and then its
// integer scalars; none (an empty row) for any other properties.
PlyAsciiBody::PlainRow PlyAsciiBody::PlainRowOf(const PlyElement& element)
{
    PlainRow row;
    for (const PlyProperty& property : element.properties) {
        // A plain record is one run of floats followed by one run of integers. So x y z red green
        // blue gives 3 floats and 3 integers, while a float after red gives the empty row, which
        // sends every record of the element the checked way.
        const bool isFloat = property.type == PlyScalarType::Float32;
        if (property.isList || property.type == PlyScalarType::Float64 || (isFloat && !row.integers.empty()))
            return PlainRow();
        if (isFloat) {
            row.floats.push_back(0.0f);
        } else {
            row.integers.push_back(0);
            // Only an upper bound is needed, since plain integers are unsigned.
            row.highest.push_back(static_cast<std::uint32_t>(PlyScalarHighest(property.type)));
        }
    }
    return row;
}

void PlyAsciiBody::ReadVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model)
{
    model.vertexCount = static_cast<std::size_t>(vertex.count);
    // A negative BytesLeft means the count has no such backing. Then nothing is reserved, and the
    // arrays grow batch by batch as records really arrive.
    if (m_lines.Blocks().BytesLeft() >= 0)  // the count has been checked against the size
        layout.Reserve(model, model.vertexCount);
    PlainRow plain = PlainRowOf(vertex);
    std::vector<PlyVertexLayout::Column> columns;
    for (std::uint64_t r = 0; r < vertex.count;) {
        // r meets every multiple of kBatchRows, because the plain way stops at batchEnd and the
        // checked way moves on by one. The columns are fetched again after each Resize, so that
        // they match the arrays as they now are.
        if (r % kBatchRows == 0) {
            layout.Resize(model, static_cast<std::size_t>(std::min<std::uint64_t>(vertex.count, r + kBatchRows)));
            columns = layout.Columns(model);
        }
        // With 20000 vertices the batches end at 8192, 16384 and 20000. A record left in mid-batch
        // gets the same end again.
        const std::uint64_t batchEnd = std::min<std::uint64_t>(vertex.count, (r / kBatchRows + 1) * kBatchRows);
        r = ReadPlainVertices(columns, plain, r, batchEnd);
        // Only the refused record goes the checked way, and the next turn tries the plain way
        // again. At r == batchEnd nothing was refused, and the row for r may not exist yet.
        if (r < batchEnd)
            ReadCheckedVertex(vertex, columns, r++);
    }
}

std::uint64_t PlyAsciiBody::ReadPlainVertices(const std::vector<PlyVertexLayout::Column>& columns, PlainRow& row,
                                              std::uint64_t first, std::uint64_t end)
{
    std::uint64_t record = first;
    while (record < end && ReadPlainVertex(columns, row, record))
        ++record;
    return record;
}

// The values are stored as the checked way would store them.
bool PlyAsciiBody::ReadPlainVertex(const std::vector<PlyVertexLayout::Column>& columns, PlainRow& row,
                                   std::uint64_t record)
{
    std::size_t length = 0;
    // Nothing is stored until the line is taken, so a false return leaves both the model and the
    // text to the checked way.
    if (!ReadPlainValues(row, length) || !TakePlainRecord(length))
        return false;
    // Columns stand in property order and the floats come first: with x y z red, red is integer 0
    // and column 3.
    const std::size_t floats = row.floats.size();
    for (std::size_t i = 0; i < floats; ++i)
        columns[i].PutFloat(record, row.floats[i]);
    for (std::size_t i = 0; i < row.integers.size(); ++i)
        if (columns[floats + i].Used())
            columns[floats + i].Put(record, double(row.integers[i]));
    return true;
}

void PlyAsciiBody::ReadCheckedVertex(const PlyElement& vertex, const std::vector<PlyVertexLayout::Column>& columns,
                                     std::uint64_t record)
{
    NextRecord(vertex, record);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const PlyVertexLayout::Column& column = columns[i];
        if (!column.Used()) {
            // An unused value is still parsed, which checks it and brings the parser to the next
            // property.
            SkipProperty(vertex, record, vertex.properties[i]);
            continue;
        }
        column.Put(record,
                   ReadValue(vertex, record, vertex.properties[i], column.InFloats() ? Use::Float : Use::Double));
    }
    EndRecord(vertex, record);
}

void PlyAsciiBody::ReadFaces(const PlyElement& face, std::size_t indexProperty, std::uint64_t vertexCount, Model& model,
                             PlyFaces::Kind kind)
{
    const PlyProperty& list = face.properties[indexProperty];
    const bool polygons = kind == PlyFaces::Kind::Polygons;
    PlyFaces faces(vertexCount, model.triangles, kind, PlyFaces::RestartIndex(list.type));
    faces.Reserve(face.count, m_lines.Blocks().BytesLeft(), 8);
    PlainRow triangle = TriangleRow(face, list, polygons);
    // Plain triangles are read in runs, with single checked faces between them. If face 3 is a
    // quad, this call gives 3, the checked way reads face 3 and the next run starts at 4. An empty
    // row, as for strips, ends each run at once.
    std::uint64_t f = ReadPlainTriangles(triangle, faces, 0, face.count);
    while (f < face.count) {
        ReadCheckedFace(face, indexProperty, f, polygons, faces);
        f = ReadPlainTriangles(triangle, faces, f + 1, face.count);
    }
}

// A triangle as a plain record of four integers, its corner count 3 first;
// none for strips and for an element of other properties besides the list.
PlyAsciiBody::PlainRow PlyAsciiBody::TriangleRow(const PlyElement& face, const PlyProperty& list, bool polygons)
{
    if (!polygons || face.properties.size() != 1)
        return PlainRow();
    const auto highest = static_cast<std::uint32_t>(PlyScalarHighest(list.type));
    PlainRow row;
    row.integers.resize(4);
    row.highest = {3, highest, highest, highest};  // a count of 3 alone, below
    return row;
}

std::uint64_t PlyAsciiBody::ReadPlainTriangles(PlainRow& row, PlyFaces& faces, std::uint64_t first, std::uint64_t end)
{
    std::uint64_t face = first;
    std::size_t length = 0;
    // The count is compared before the line is taken. The bounds let 2 0 1 5 through, but its
    // count is not 3, so the line stays for the checked way.
    while (face < end && ReadPlainValues(row, length) && row.integers[0] == 3 && TakePlainRecord(length))
        faces.Triangle(face++, row.integers[1], row.integers[2], row.integers[3]);
    return face;
}

void PlyAsciiBody::ReadCheckedFace(const PlyElement& face, std::size_t indexProperty, std::uint64_t record,
                                   bool polygons, PlyFaces& faces)
{
    const PlyProperty& list = face.properties[indexProperty];
    NextRecord(face, record);
    for (std::size_t i = 0; i < face.properties.size(); ++i) {
        if (i != indexProperty) {
            SkipProperty(face, record, face.properties[i]);
            continue;
        }
        const std::uint64_t corners = ReadListCount(face, record, list);
        if (corners == 3 && polygons) {
            const long a = ReadIndex(face, record, list);
            const long b = ReadIndex(face, record, list);
            const long c = ReadIndex(face, record, list);
            // Checked before the triangle is handed on, so that the 0 standing for a failed index
            // never becomes a corner.
            EndRecord(face, record);
            faces.Triangle(record, a, b, c);
            continue;
        }
        faces.Begin(record, corners);
        for (std::uint64_t c = 0; c < corners; ++c) {
            const long index = ReadIndex(face, record, list);
            // Checked at every corner, so a huge count on a short line throws at the first missing
            // index instead of running on.
            EndRecord(face, record);
            faces.Corner(index);
        }
    }
    // Catches failures in properties that follow the list.
    EndRecord(face, record);
}

// Parses every value, so that a skipped element is held to the same rules
// as the others, and a file and a pipe of the same bytes agree.
void PlyAsciiBody::Skip(const PlyElement& element)
{
    for (std::uint64_t r = 0; r < element.count; ++r) {
        // Even an element without properties uses up one line per record.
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
    // NaN and infinities are taken first, for both floating types, and so bypass the range checks
    // below.
    if (m_parser.NonFinite(nonFinite))
        return nonFinite;
    if (property.type == PlyScalarType::Float64)
        return ReadDouble(element, record, property, use);
    // A failure lasts to the record's end, so only one that begins with this value can be its
    // overflow. Text that is no number fails without giving the limit and is left to EndRecord.
    const bool failedBefore = m_parser.Failed();
    const float value = m_parser.Float();
    // The parser fails an overflow with the type's limit.
    if (!failedBefore && m_parser.Failed() && std::fabs(value) == FLT_MAX)
        BeyondType(element, record, property, property.type, false);
    // Comes after the overflow test, so that a valid FLT_MAX with text stuck to it is not taken
    // for an overflow.
    m_parser.EndValue();
    return value;
}

long PlyAsciiBody::ReadOtherInteger(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                                    PlyScalarType type, bool isCount)
{
    const bool failedBefore = m_parser.Failed();
    const long value = m_parser.SignedIndex();
    // Beyond a long the number itself is lost, so the message cannot show it. A number that a long
    // holds but the type does not, such as -1 for an unsigned type, is shown by the check below.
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
    // 1e39 is refused for an attribute, but passes when it is kept as a double or skipped.
    if (use == Use::Float && std::isfinite(value) && std::fabs(value) > FLT_MAX)
        DoesNotFit(element, record, property, value, "is beyond the range of a float");
    return use == Use::Skip ? 0.0 : value;
}

// A negative count is a count that does not fit, whatever its type holds.
std::uint64_t PlyAsciiBody::ReadOtherListCount(const PlyElement& element, std::uint64_t record, const PlyProperty& list)
{
    const long count = ReadOtherInteger(element, record, list, list.countType, true);
    // The count steers the caller's loop, so a failure is reported here and not at the record's
    // end.
    EndRecord(element, record);
    // A signed count type admits -1, which the cast below would turn into an enormous count.
    if (count < 0)
        DoesNotFit(element, record, list, double(count), list.countType, true);
    return static_cast<std::uint64_t>(count);
}

// Reads past a value or a list by its types; stops at the first failure,
// which the record's end then reports.
void PlyAsciiBody::SkipProperty(const PlyElement& element, std::uint64_t record, const PlyProperty& property)
{
    const std::uint64_t items = property.isList ? ReadListCount(element, record, property) : 1;
    // With a count of 1000 and two values on the line, the loop stops after the third read fails.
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
    // Names no property, because the parser tells only that some value of the record has failed.
    throw std::runtime_error(LineNumber(m_line) + "element '" + PlyPrintable(element.name) + "', record "
                             + std::to_string(record) + ": a value is missing or is no number");
}
