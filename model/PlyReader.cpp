#include "PlyReader.h"

#include "BlockLineReader.h"
#include "OutOfMemory.h"
#include "PlyAsciiBody.h"
#include "PlyBinaryBody.h"
#include "PlyDescription.h"
#include "PlyVertexLayout.h"
#include "UnitFrame.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace {

constexpr bool kBigEndianMachine = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;

// The face list: vertex_indices, or vertex_index as some writers call it;
// -1 without one.
int FindIndexProperty(const PlyElement& element)
{
    const int index = element.Find("vertex_indices");
    return index >= 0 ? index : element.Find("vertex_index");
}

std::size_t IndexProperty(const PlyElement& face)
{
    const int index = FindIndexProperty(face);
    if (index < 0)
        throw std::runtime_error("The " + PlyPrintable(face.name) + " element has no vertex_indices list");
    const PlyProperty& property = face.properties[std::size_t(index)];
    if (!property.isList || !PlyScalarIsInteger(property.type))
        throw std::runtime_error("The " + PlyPrintable(face.name) + " element's " + PlyPrintable(property.name)
                                 + " is not a list of integers");
    return std::size_t(index);
}

// An element that is not read but holds faces all the same: its records
// are left out of the model, which the user should be told.
bool LooksLikeFaces(const PlyElement& element)
{
    const int index = FindIndexProperty(element);
    return element.count > 0 && index >= 0 && element.properties[std::size_t(index)].isList;
}

// The fewest bytes one record can take: a digit and a separator per value
// in ASCII (a list may be its count alone), the scalars and list counts in
// binary.
std::uint64_t SmallestRecord(const PlyElement& element, bool ascii)
{
    std::uint64_t bytes = 0;
    for (const PlyProperty& property : element.properties)
        bytes += ascii ? 2 : PlyScalarSize(property.isList ? property.countType : property.type);
    return ascii ? std::max<std::uint64_t>(bytes, 1) : bytes;
}

// Refuses a declared count that the rest of the file cannot hold, before
// anything is allocated for it. The last ASCII line may lack its line feed.
void CheckCounts(const PlyDescription& header, std::int64_t bytesLeft)
{
    const bool ascii = header.format == Model::Format::Ascii;
    std::uint64_t left = static_cast<std::uint64_t>(bytesLeft) + (ascii ? 1 : 0);
    for (const PlyElement& element : header.elements) {
        const std::uint64_t smallest = SmallestRecord(element, ascii);
        if (smallest == 0)
            continue;
        if (element.count > left / smallest)
            throw std::runtime_error("Element '" + PlyPrintable(element.name) + "' declares "
                                     + std::to_string(element.count)
                                     + " records, more than the rest of the file can hold");
        left -= element.count * smallest;
    }
}

template <class Body>
Model ReadBody(Body body, const PlyDescription& header, const std::string& keep)
{
    const PlyElement* vertex = header.Find("vertex");
    if (!vertex)
        throw std::runtime_error("The file has no vertex element");
    const PlyVertexLayout layout(*vertex, keep);
    Model model;
    model.format = header.format;
    model.warnings = header.warnings;
    model.hasAlpha = layout.HasAlpha();
    const PlyElement* face = header.Find("face");
    const PlyElement* strips = header.Find("tristrips");
    for (const PlyElement& element : header.elements) {
        if (&element == vertex) {
            layout.BeginOrigin(model);
            body.ReadVertices(element, layout, model);
            layout.EndOrigin(model);
        } else if (&element == face) {
            body.ReadFaces(element, IndexProperty(element), vertex->count, model);
        } else if (&element == strips) {
            body.ReadFaces(element, IndexProperty(element), vertex->count, model, PlyFaces::Kind::Strips);
        } else {
            if (LooksLikeFaces(element))
                model.warnings.push_back("Element '" + PlyPrintable(element.name) + "' ("
                                         + std::to_string(element.count)
                                         + " records) looks like faces but is not read: only face and tristrips are");
            body.Skip(element);
        }
    }
    // Binary files can hold infinities, which the text of an ASCII file cannot.
    UnitFrame::RefuseInfinite(model.positions);
    return model;
}

Model ReadBody(BlockLineReader& lines, const PlyDescription& header, const std::string& keep)
{
    const std::int64_t bytesLeft = lines.Blocks().BytesLeft();
    if (bytesLeft >= 0)
        CheckCounts(header, bytesLeft);
    switch (header.format) {
    case Model::Format::Ascii:
        return ReadBody(PlyAsciiBody(lines, header.lines), header, keep);
    case Model::Format::BinaryLittleEndian:
        return ReadBody(PlyBinaryBody<kBigEndianMachine>(lines.Blocks()), header, keep);
    default:  // big-endian, the only other format a PLY header names
        break;
    }
    return ReadBody(PlyBinaryBody<!kBigEndianMachine>(lines.Blocks()), header, keep);
}

}  // namespace

Model PlyReader::Read(const std::string& path, const std::string& keep)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        throw std::runtime_error("Cannot read " + path + ": it is a folder");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("Cannot open " + path + ": " + std::strerror(errno));
    return Read(file, keep);
}

Model PlyReader::Read(std::istream& file, const std::string& keep)
{
    try {
        BlockLineReader lines(file);
        const PlyDescription header(lines);
        return ReadBody(lines, header, keep);
    } catch (const std::ios_base::failure& e) {
        throw std::runtime_error(std::string("Read error: ") + e.what());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(OutOfMemory::kWhileReading);
    }
}
