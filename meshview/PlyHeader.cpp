#include "PlyHeader.h"

#include "BlockLineReader.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

const char kVertexElement[] = "element vertex ";
const char kFaceElement[] = "element face ";
const char kProperty[] = "property ";
const char kEndHeader[] = "end_header";

// std::getline with the body's line bound: the stream states it leaves are
// getline's, but a line longer than the bound throws instead of filling the
// memory.
void GetLine(std::istream& file, std::string& line)
{
    line.clear();
    std::istream::sentry sentry(file, true);
    if (!sentry)
        return;
    std::streambuf* source = file.rdbuf();
    for (;;) {
        const int c = source->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            file.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            return;
        }
        if (c == '\n')
            return;
        if (line.size() == BlockLineReader::kMaxLineBytes)
            throw std::domain_error("Mesh::LoadPly - Line longer than " +
                                    std::to_string(BlockLineReader::kMaxLineBytes) + " bytes");
        line.push_back(static_cast<char>(c));
    }
}

// Reads lines while the stream is good until one contains key; false when
// the file ends first.
bool SkipTo(std::istream& file, const char* key, std::string& line)
{
    while (file.good()) {
        GetLine(file, line);
        if (line.find(key) != std::string::npos)
            return true;
    }
    return false;
}

// Counts the property lines that directly follow the current line.
long CountProperties(std::istream& file)
{
    long count = 0;
    std::string line;
    while (file.good()) {
        GetLine(file, line);
        if (line.find(kProperty) == std::string::npos)
            break;
        ++count;
    }
    return count;
}

// The text after an element keyword, which is expected to start the line.
std::string AfterKeyword(const std::string& line, const char* keyword)
{
    return line.substr(std::strlen(keyword));
}

// The header is searched twice from the start, so the file must seek.
std::uint64_t FileSize(std::istream& file)
{
    if (file.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in) < 0)
        throw std::domain_error("Mesh::LoadPly - Cannot seek in the file (a pipe?)");
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0);
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

std::uint64_t BytesLeft(std::istream& file, std::uint64_t fileSize)
{
    const std::streamoff position = file.tellg();
    if (position < 0 || static_cast<std::uint64_t>(position) > fileSize)
        return 0;
    return fileSize - static_cast<std::uint64_t>(position);
}

}  // namespace

PlyHeader::PlyHeader(std::istream& file)
{
    const std::uint64_t fileSize = FileSize(file);
    std::string line;
    GetLine(file, line);
    if (line != "ply")
        throw std::domain_error("Mesh::LoadPly - Not a PLY file");
    GetLine(file, line);
    if (line != "format ascii 1.0")
        throw std::domain_error("Mesh::LoadPly - Not an ASCII PLY file");

    if (SkipTo(file, kVertexElement, line)) {
        vertexCount = AfterKeyword(line, kVertexElement);
        properties = CountProperties(file);
        file.seekg(0);
        if (SkipTo(file, kFaceElement, line)) {
            faceCount = AfterKeyword(line, kFaceElement);
            SkipTo(file, kEndHeader, line);
        }
    }
    bodyBytes = BytesLeft(file, fileSize);
}
