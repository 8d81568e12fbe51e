#include "StlBinaryBody.h"

#include "BlockReader.h"
#include "HugePages.h"
#include "PositionWelder.h"
#include "StlReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr bool kBigEndianMachine = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
// Facets whose room is made at a time when the file's size is unknown.
const std::uint64_t kBatchFacets = std::uint64_t(1) << 12;
// Facets whose corners are welded together.
const std::size_t kWeldRun = 64;

std::uint32_t LittleEndian32(const char* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return kBigEndianMachine ? __builtin_bswap32(value) : value;
}

bool IsFinite(std::uint32_t bits) { return (bits & 0x7F800000u) != 0x7F800000u; }

std::string FloatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

}  // namespace

void StlBinaryBody::Read(Model& model)
{
    model.format = Model::Format::StlBinary;
    const std::uint32_t count = ReadCount(model);
    const bool sizeKnown = m_blocks.BytesLeft() >= 0;  // and the count checked against it
    const std::uint64_t expected = sizeKnown ? count : std::min<std::uint64_t>(count, kBatchFacets);
    model.triangles.reserve(3 * expected);
    AdviseHugePages(model.triangles.data(), model.triangles.capacity() * sizeof(std::uint32_t));
    // A closed surface has about half as many vertices as facets.
    PositionWelder welder(model.positions, static_cast<std::size_t>(expected / 2));
    ReadFacets(count, welder, model);
    model.vertexCount = model.positions.size() / 3;
    if (!sizeKnown && m_blocks.Fill(1))
        model.warnings.push_back("The bytes after the last of " + std::to_string(count) + " facets are ignored");
}

// The count, checked against the size where it is known: 84 + 50 bytes a
// facet, and what lies beyond them is passed over with a warning.
std::uint32_t StlBinaryBody::ReadCount(Model& model)
{
    const std::int64_t size = m_blocks.BytesLeft();
    if (!m_blocks.Fill(StlReader::kBinaryHeaderBytes)) {
        if (m_blocks.Available() == 0)
            throw std::runtime_error("The file is empty");
        throw std::runtime_error("The file is too short for a binary STL: " + std::to_string(m_blocks.Available())
                                 + " bytes, its header alone takes 84");
    }
    const std::uint32_t count = LittleEndian32(m_blocks.Data() + 80);
    m_blocks.Consume(StlReader::kBinaryHeaderBytes);
    if (size < 0)
        return count;
    const std::uint64_t needed = StlReader::kBinaryHeaderBytes + std::uint64_t(count) * StlReader::kFacetBytes;
    const auto bytes = static_cast<std::uint64_t>(size);
    if (needed > bytes)
        throw std::runtime_error("The binary STL declares " + std::to_string(count) + " facets, "
                                 + std::to_string(needed) + " bytes, but the file has " + std::to_string(bytes));
    if (needed < bytes)
        model.warnings.push_back("The " + std::to_string(bytes - needed) + " bytes after the last of "
                                 + std::to_string(count) + " facets are ignored");
    return count;
}

// Takes the facets in runs of what the read window holds.
void StlBinaryBody::ReadFacets(std::uint32_t count, PositionWelder& welder, Model& model)
{
    float corners[kWeldRun * 9];
    for (std::uint64_t facet = 0; facet < count;) {
        if (!m_blocks.Fill(StlReader::kFacetBytes))
            throw std::runtime_error("The file ends in facet " + std::to_string(facet + 1) + " of "
                                     + std::to_string(count));
        const std::uint64_t run = std::min<std::uint64_t>(
            {m_blocks.Available() / StlReader::kFacetBytes, count - facet, std::uint64_t(kWeldRun)});
        const char* data = m_blocks.Data();
        for (std::uint64_t i = 0; i < run; ++i)
            ReadCorners(data + i * StlReader::kFacetBytes, facet + i + 1, corners + 9 * i);
        welder.Append(corners, static_cast<std::size_t>(3 * run), model.triangles);
        m_blocks.Consume(static_cast<std::size_t>(run) * StlReader::kFacetBytes);
        facet += run;
    }
}

// The nine coordinates after the normal; number counts from 1, for messages.
void StlBinaryBody::ReadCorners(const char* facet, std::uint64_t number, float* xyz)
{
    const char* corners = facet + 12;
    for (int i = 0; i < 9; ++i) {
        const std::uint32_t bits = LittleEndian32(corners + 4 * i);
        std::memcpy(&xyz[i], &bits, sizeof bits);
        if (!IsFinite(bits))
            throw std::runtime_error("Facet " + std::to_string(number) + ", vertex " + std::to_string(i / 3 + 1)
                                     + ": a coordinate is not a finite number (" + FloatText(xyz[i]) + ")");
    }
}
