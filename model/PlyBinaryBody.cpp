#include "PlyBinaryBody.h"

#include "BlockReader.h"
#include "PlyFaces.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Rows the arrays grow by while they are filled.
// Small enough that a batch's fresh rows are still in the cache when filled.
const std::size_t kBatchRows = std::size_t(1) << 13;
// Longest list read as one piece from the window; longer ones go item by item.
const std::size_t kLongestPiece = std::size_t(1) << 20;
// Triangles copied at a time by the fast path for triangle lists.
const std::uint64_t kTrianglesPerPiece = 1024;

std::uint16_t Swapped(std::uint16_t bits) { return __builtin_bswap16(bits); }
std::uint32_t Swapped(std::uint32_t bits) { return __builtin_bswap32(bits); }
std::uint64_t Swapped(std::uint64_t bits) { return __builtin_bswap64(bits); }

// The unsigned type of T's size, for swapping its bytes.
template <std::size_t Size>
struct BitsOfSize;
template <>
struct BitsOfSize<2> {
    using Type = std::uint16_t;
};
template <>
struct BitsOfSize<4> {
    using Type = std::uint32_t;
};
template <>
struct BitsOfSize<8> {
    using Type = std::uint64_t;
};

template <typename T, bool Swap>
T Load(const char* p)
{
    if constexpr (sizeof(T) == 1) {
        return static_cast<T>(*p);
    } else {
        typename BitsOfSize<sizeof(T)>::Type bits;
        std::memcpy(&bits, p, sizeof(T));
        if constexpr (Swap)
            bits = Swapped(bits);
        T value;
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }
}

// The value as a double, which holds every type's values exactly.
template <bool Swap>
double LoadExact(PlyScalarType type, const char* p)
{
    switch (type) {
    case PlyScalarType::Int8:
        return Load<std::int8_t, Swap>(p);
    case PlyScalarType::UInt8:
        return Load<std::uint8_t, Swap>(p);
    case PlyScalarType::Int16:
        return Load<std::int16_t, Swap>(p);
    case PlyScalarType::UInt16:
        return Load<std::uint16_t, Swap>(p);
    case PlyScalarType::Int32:
        return Load<std::int32_t, Swap>(p);
    case PlyScalarType::UInt32:
        return Load<std::uint32_t, Swap>(p);
    case PlyScalarType::Float32:
        return Load<float, Swap>(p);
    case PlyScalarType::Float64:
        return Load<double, Swap>(p);
    }
    return 0.0;
}

// The model keeps its attributes in floats: a finite double beyond their
// range has no value there (it would become infinite).
[[noreturn]] void BeyondFloat(const PlyElement& element, std::uint64_t record, const PlyProperty& property,
                              double value)
{
    throw std::runtime_error("Element '" + PlyPrintable(element.name) + "', record " + std::to_string(record)
                             + ", property '" + PlyPrintable(property.name) + "': the value " + PlyNumberText(value)
                             + " is beyond the range of a float");
}

// Exact, for the kept scalar; an attribute rounds it to a float, which
// gives what converting the file's value directly gives.
template <bool Swap>
double LoadKept(const PlyVertexLayout::Column& column, PlyScalarType type, const char* p, const PlyElement& element,
                std::uint64_t record, const PlyProperty& property)
{
    const double value = LoadExact<Swap>(type, p);
    if (type == PlyScalarType::Float64 && column.InFloats() && std::fabs(value) > FLT_MAX && std::isfinite(value))
        BeyondFloat(element, record, property, value);
    return value;
}

inline bool InRange(std::int64_t index, std::uint64_t vertexCount)
{
    return index >= 0 && static_cast<std::uint64_t>(index) < vertexCount;
}

// Calls f with a value of the C++ type of an integer PLY type.
template <typename F>
auto WithIntegerType(PlyScalarType type, F f)
{
    switch (type) {
    case PlyScalarType::Int8:
        return f(std::int8_t());
    case PlyScalarType::UInt8:
        return f(std::uint8_t());
    case PlyScalarType::Int16:
        return f(std::int16_t());
    case PlyScalarType::UInt16:
        return f(std::uint16_t());
    case PlyScalarType::Int32:
        return f(std::int32_t());
    default:
        return f(std::uint32_t());
    }
}

// Integer types only (the header refuses others for counts and indices).
template <bool Swap>
std::int64_t LoadInteger(PlyScalarType type, const char* p)
{
    return WithIntegerType(type, [p](auto value) { return std::int64_t(Load<decltype(value), Swap>(p)); });
}

// Copies records of a corner count and three indices while each is a
// triangle whose corners name vertices; returns how many it copied.
template <bool Swap, typename Count, typename Index>
std::size_t CopyTriangles(const char* record, std::size_t n, std::uint64_t vertexCount, std::uint32_t* out)
{
    const std::size_t recordBytes = sizeof(Count) + 3 * sizeof(Index);
    std::size_t done = 0;
    for (; done < n; ++done, record += recordBytes, out += 3) {
        if (Load<Count, Swap>(record) != 3)
            break;
        const std::int64_t corners[3] = {Load<Index, Swap>(record + sizeof(Count)),
                                         Load<Index, Swap>(record + sizeof(Count) + sizeof(Index)),
                                         Load<Index, Swap>(record + sizeof(Count) + 2 * sizeof(Index))};
        if (!InRange(corners[0], vertexCount) || !InRange(corners[1], vertexCount) || !InRange(corners[2], vertexCount))
            break;
        std::copy(corners, corners + 3, out);
    }
    return done;
}

}  // namespace

// One vertex property that has a target: where it starts in a record and
// where its values go.
template <bool Swap>
struct PlyBinaryBody<Swap>::Slot {
    std::size_t offset;
    const PlyProperty* property;
    PlyVertexLayout::Column column;
};

template <bool Swap>
void PlyBinaryBody<Swap>::ReadVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model)
{
    model.vertexCount = static_cast<std::size_t>(vertex.count);
    if (m_blocks.BytesLeft() >= 0)  // the count has been checked against the size
        layout.Reserve(model, model.vertexCount);
    if (vertex.HasLists())
        ReadVerticesWithLists(vertex, layout, model);
    else
        ReadFixedVertices(vertex, layout, model);
}

// Fills rows first to first + n - 1 from the records that start at data.
template <bool Swap>
void PlyBinaryBody<Swap>::ConvertValues(const PlyElement& vertex, const std::vector<Slot>& slots, const char* data,
                                        std::size_t recordBytes, std::size_t first, std::size_t n)
{
    for (std::size_t r = first; r < first + n; ++r, data += recordBytes)
        for (const Slot& slot : slots)
            slot.column.Put(
                r, LoadKept<Swap>(slot.column, slot.property->type, data + slot.offset, vertex, r, *slot.property));
}

// The same when every value is a float that is kept as it is (the usual
// case), without a type or a scale to look at.
template <bool Swap>
void PlyBinaryBody<Swap>::CopyFloats(const std::vector<Slot>& slots, const char* data, std::size_t recordBytes,
                                     std::size_t first, std::size_t n)
{
    for (std::size_t r = first; r < first + n; ++r, data += recordBytes)
        for (const Slot& slot : slots)
            slot.column.out[r * slot.column.stride] = Load<float, Swap>(data + slot.offset);
}

// Records of one size: as many at a time as the window holds.
template <bool Swap>
void PlyBinaryBody<Swap>::ReadFixedVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model)
{
    const std::size_t recordBytes = vertex.FixedRecordBytes();
    std::vector<Slot> slots;
    std::uint64_t done = 0;
    while (done < vertex.count) {
        const std::size_t rows = static_cast<std::size_t>(std::min<std::uint64_t>(vertex.count, done + kBatchRows));
        layout.Resize(model, rows);
        const std::vector<PlyVertexLayout::Column> columns = layout.Columns(model);
        slots.clear();
        std::size_t offset = 0;
        for (std::size_t i = 0; i < vertex.properties.size(); ++i) {
            if (columns[i].Used())
                slots.push_back(Slot{offset, &vertex.properties[i], columns[i]});
            offset += PlyScalarSize(vertex.properties[i].type);
        }
        const bool allFloats = std::all_of(slots.begin(), slots.end(), [](const Slot& slot) {
            return slot.property->type == PlyScalarType::Float32 && slot.column.scale == 1.0f && !slot.column.kept;
        });
        while (done < rows) {
            Need(vertex, recordBytes, done);
            const std::size_t n = std::min<std::size_t>(rows - done, m_blocks.Available() / recordBytes);
            if (allFloats)
                CopyFloats(slots, m_blocks.Data(), recordBytes, done, n);
            else
                ConvertValues(vertex, slots, m_blocks.Data(), recordBytes, done, n);
            m_blocks.Consume(n * recordBytes);
            done += n;
        }
    }
}

// Records with lists: property after property.
template <bool Swap>
void PlyBinaryBody<Swap>::ReadVerticesWithLists(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model)
{
    std::vector<PlyVertexLayout::Column> columns;
    for (std::uint64_t r = 0; r < vertex.count; ++r) {
        if (r % kBatchRows == 0) {
            layout.Resize(model, static_cast<std::size_t>(std::min<std::uint64_t>(vertex.count, r + kBatchRows)));
            columns = layout.Columns(model);
        }
        for (std::size_t i = 0; i < vertex.properties.size(); ++i) {
            const PlyProperty& property = vertex.properties[i];
            const PlyVertexLayout::Column& column = columns[i];
            if (!column.Used()) {
                SkipProperty(vertex, property, r);
                continue;
            }
            Need(vertex, PlyScalarSize(property.type), r);
            column.Put(r, LoadKept<Swap>(column, property.type, m_blocks.Data(), vertex, r, property));
            m_blocks.Consume(PlyScalarSize(property.type));
        }
    }
}

template <bool Swap>
void PlyBinaryBody<Swap>::ReadFaces(const PlyElement& face, std::size_t indexProperty, std::uint64_t vertexCount,
                                    Model& model, PlyFaces::Kind kind)
{
    const PlyProperty& list = face.properties[indexProperty];
    PlyFaces faces(vertexCount, model.triangles, kind, PlyFaces::RestartIndex(list.type));
    faces.Reserve(face.count, m_blocks.BytesLeft(), PlyScalarSize(list.countType) + 3 * PlyScalarSize(list.type));
    const bool onlyList = face.properties.size() == 1 && kind == PlyFaces::Kind::Polygons;
    for (std::uint64_t f = 0; f < face.count;) {
        if (onlyList)
            f += ReadTriangles(face.count - f, list, vertexCount, model.triangles);
        if (f < face.count)
            ReadFace(face, indexProperty, f++, faces);
    }
}

// The common case at full speed: faces of nothing but their list, each a
// triangle whose corners name vertices, straight out of the window. Stops
// before anything else, which ReadFace then reads or reports. The triangles
// go through a small buffer, so that a file of quads, which stops here at
// every face, costs no more than the face itself.
template <bool Swap>
std::uint64_t PlyBinaryBody<Swap>::ReadTriangles(std::uint64_t faces, const PlyProperty& list,
                                                 std::uint64_t vertexCount, std::vector<std::uint32_t>& triangles)
{
    const std::size_t countBytes = PlyScalarSize(list.countType);
    const std::size_t indexBytes = PlyScalarSize(list.type);
    const std::size_t recordBytes = countBytes + 3 * indexBytes;
    std::uint32_t piece[3 * kTrianglesPerPiece];
    std::uint64_t copied = 0;
    for (;;) {
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>({faces - copied, m_blocks.Available() / recordBytes, kTrianglesPerPiece}));
        const char* records = m_blocks.Data();
        const std::size_t done = WithIntegerType(list.countType, [&](auto count) {
            return WithIntegerType(list.type, [&](auto index) {
                return CopyTriangles<Swap, decltype(count), decltype(index)>(records, n, vertexCount, piece);
            });
        });
        triangles.insert(triangles.end(), piece, piece + 3 * done);
        m_blocks.Consume(done * recordBytes);
        copied += done;
        if (done < n || n == 0)
            return copied;
    }
}

template <bool Swap>
void PlyBinaryBody<Swap>::ReadFace(const PlyElement& face, std::size_t indexProperty, std::uint64_t f, PlyFaces& faces)
{
    const PlyProperty& list = face.properties[indexProperty];
    const std::size_t indexBytes = PlyScalarSize(list.type);
    for (std::size_t i = 0; i < face.properties.size(); ++i) {
        if (i != indexProperty) {
            SkipProperty(face, face.properties[i], f);
            continue;
        }
        const std::uint64_t corners = ReadCount(face, list, f);
        faces.Begin(f, corners);
        const bool inOnePiece = corners * indexBytes <= kLongestPiece;
        if (inOnePiece)
            Need(face, static_cast<std::size_t>(corners * indexBytes), f);
        for (std::uint64_t c = 0; c < corners; ++c) {
            if (!inOnePiece)
                Need(face, indexBytes, f);
            faces.Corner(LoadInteger<Swap>(list.type, m_blocks.Data()));
            m_blocks.Consume(indexBytes);
        }
    }
}

template <bool Swap>
void PlyBinaryBody<Swap>::Skip(const PlyElement& element)
{
    if (!element.HasLists()) {
        SkipFixedRecords(element);
        return;
    }
    for (std::uint64_t r = 0; r < element.count; ++r)
        for (const PlyProperty& property : element.properties)
            SkipProperty(element, property, r);
}

// As many records at a time as the window holds; records of no bytes take
// no time, whatever their count.
template <bool Swap>
void PlyBinaryBody<Swap>::SkipFixedRecords(const PlyElement& element)
{
    const std::size_t recordBytes = element.FixedRecordBytes();
    for (std::uint64_t r = 0; recordBytes > 0 && r < element.count;) {
        Need(element, recordBytes, r);
        const std::uint64_t n = std::min<std::uint64_t>(element.count - r, m_blocks.Available() / recordBytes);
        m_blocks.Consume(static_cast<std::size_t>(n) * recordBytes);
        r += n;
    }
}

template <bool Swap>
std::uint64_t PlyBinaryBody<Swap>::ReadCount(const PlyElement& element, const PlyProperty& list, std::uint64_t record)
{
    Need(element, PlyScalarSize(list.countType), record);
    const std::int64_t count = LoadInteger<Swap>(list.countType, m_blocks.Data());
    m_blocks.Consume(PlyScalarSize(list.countType));
    if (count < 0)
        throw std::runtime_error("Element '" + PlyPrintable(element.name) + "', record " + std::to_string(record)
                                 + ": list '" + PlyPrintable(list.name) + "' has a negative count");
    return static_cast<std::uint64_t>(count);
}

template <bool Swap>
void PlyBinaryBody<Swap>::SkipProperty(const PlyElement& element, const PlyProperty& property, std::uint64_t record)
{
    const std::uint64_t items = property.isList ? ReadCount(element, property, record) : 1;
    SkipBytes(element, items * PlyScalarSize(property.type), record);
}

template <bool Swap>
void PlyBinaryBody<Swap>::SkipBytes(const PlyElement& element, std::uint64_t bytes, std::uint64_t record)
{
    while (bytes > 0) {
        if (m_blocks.Available() == 0)
            Need(element, 1, record);
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, m_blocks.Available()));
        m_blocks.Consume(step);
        bytes -= step;
    }
}

template <bool Swap>
void PlyBinaryBody<Swap>::Need(const PlyElement& element, std::size_t bytes, std::uint64_t record)
{
    if (!m_blocks.Fill(bytes))
        throw std::runtime_error("The file ends inside element '" + PlyPrintable(element.name) + "' (record "
                                 + std::to_string(record) + " of " + std::to_string(element.count) + ")");
}

template class PlyBinaryBody<false>;
template class PlyBinaryBody<true>;
