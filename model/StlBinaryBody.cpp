#include "StlBinaryBody.h"

#include "BlockReader.h"
#include "HugePages.h"
#include "PositionWelder.h"
#include "StlReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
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

bool StlBinaryBody::Read(Model& model, Fit fit)
{
    model.format = Model::Format::StlBinary;
    m_start = m_blocks.Consumed();
    if (!(m_size >= 0 ? ReadSized(model, fit) : ReadStream(model, fit)))
        return false;
    model.vertexCount = model.positions.size() / 3;
    return true;
}

// The count is checked against the size before anything is allocated for
// it: 84 + 50 bytes a facet, and what lies beyond them is passed over with
// a warning.
bool StlBinaryBody::ReadSized(Model& model, Fit fit)
{
    std::uint32_t count = 0;
    if (!ReadCount(fit, count))
        return false;
    const auto bytes = static_cast<std::uint64_t>(m_size);
    const std::uint64_t needed = BodyBytes(count);
    if (fit == Fit::Exact && needed != bytes)
        return false;
    if (needed > bytes)
        throw std::runtime_error(SizeMessage(count, bytes));
    if (needed < bytes)
        model.warnings.push_back(BeyondMessage(count, bytes));
    model.triangles.reserve(3 * std::size_t(count));
    AdviseHugePages(model.triangles.data(), model.triangles.capacity() * sizeof(std::uint32_t));
    // A closed surface has about half as many vertices as facets.
    PositionWelder welder(model.positions, count / 2);
    const std::uint64_t read = ReadFacets(count, welder, model);
    if (read < count)  // the file has shrunk since its size was taken
        throw std::runtime_error("The file ends in facet " + std::to_string(read + 1) + " of " + std::to_string(count));
    return true;
}

// What arrives is kept. A facet that is refused ends the facets, not the
// stream: its length decides, as a file's size does, whether the facet or
// the count is named.
bool StlBinaryBody::ReadStream(Model& model, Fit fit)
{
    std::uint32_t count = 0;
    if (!ReadCount(fit, count))
        return false;
    const std::uint64_t needed = BodyBytes(count);
    const auto batch = static_cast<std::size_t>(std::min<std::uint64_t>(count, kBatchFacets));
    model.triangles.reserve(3 * batch);
    PositionWelder welder(model.positions, batch / 2);
    std::string refused;
    try {
        ReadFacets(count, welder, model);
    } catch (const std::runtime_error& e) {
        refused = e.what();
    }
    // An endless stream (a device) is not read past the bytes that the
    // warning about what follows the facets can name.
    const std::uint64_t enough = fit == Fit::Exact ? needed + 1
                                 : refused.empty() ? needed + kMaxBytesBeyond + 1
                                                   : needed;
    const std::uint64_t bytes = BytesSeen(enough);
    if (fit == Fit::Exact && bytes != needed)
        return false;
    if (bytes < needed)
        throw std::runtime_error(SizeMessage(count, bytes));
    if (!refused.empty())
        throw std::runtime_error(refused);
    if (bytes > needed)
        model.warnings.push_back(BeyondMessage(count, bytes));
    return true;
}

// False for a stream too short for the header where the fit is exact.
bool StlBinaryBody::ReadCount(Fit fit, std::uint32_t& count)
{
    if (!m_blocks.Fill(StlReader::kBinaryHeaderBytes)) {
        if (fit == Fit::Exact)
            return false;
        if (m_blocks.Available() == 0)
            throw std::runtime_error("The file is empty");
        throw std::runtime_error("The file is too short for a binary STL: " + std::to_string(m_blocks.Available())
                                 + " bytes, its header alone takes 84");
    }
    count = LittleEndian32(m_blocks.Data() + 80);
    m_blocks.Consume(StlReader::kBinaryHeaderBytes);
    return true;
}

// Takes the facets in runs of what the read window holds, until the count
// or the stream's end; how many there were.
std::uint64_t StlBinaryBody::ReadFacets(std::uint32_t count, PositionWelder& welder, Model& model)
{
    float corners[kWeldRun * 9];
    std::uint64_t facet = 0;
    while (facet < count && m_blocks.Fill(StlReader::kFacetBytes)) {
        const std::uint64_t run = std::min<std::uint64_t>(
            {m_blocks.Available() / StlReader::kFacetBytes, count - facet, std::uint64_t(kWeldRun)});
        const char* data = m_blocks.Data();
        for (std::uint64_t i = 0; i < run; ++i)
            ReadCorners(data + i * StlReader::kFacetBytes, facet + i + 1, corners + 9 * i);
        welder.Append(corners, static_cast<std::size_t>(3 * run), model.triangles);
        m_blocks.Consume(static_cast<std::size_t>(run) * StlReader::kFacetBytes);
        facet += run;
    }
    return facet;
}

// The bytes from the header's first on that the stream has shown, reading
// on (and passing over what it reads) until it ends or has shown enough.
std::uint64_t StlBinaryBody::BytesSeen(std::uint64_t enough)
{
    for (;;) {
        const std::uint64_t seen = m_blocks.Consumed() - m_start + m_blocks.Available();
        if (seen >= enough)
            return seen;
        m_blocks.Consume(m_blocks.Available());
        if (!m_blocks.Refill())
            return seen;
    }
}

std::uint64_t StlBinaryBody::BodyBytes(std::uint32_t count)
{
    return StlReader::kBinaryHeaderBytes + std::uint64_t(count) * StlReader::kFacetBytes;
}

std::string StlBinaryBody::SizeMessage(std::uint32_t count, std::uint64_t bytes)
{
    return "The binary STL declares " + std::to_string(count) + " facets, " + std::to_string(BodyBytes(count))
           + " bytes, but the file has " + std::to_string(bytes);
}

std::string StlBinaryBody::BeyondMessage(std::uint32_t count, std::uint64_t bytes)
{
    const std::uint64_t beyond = bytes - BodyBytes(count);
    const std::string amount =
        beyond > kMaxBytesBeyond ? "More than " + std::to_string(kMaxBytesBeyond) : "The " + std::to_string(beyond);
    return amount + " bytes after the last of " + std::to_string(count) + " facets are ignored";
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
