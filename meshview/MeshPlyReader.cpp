#include "MeshPlyReader.h"

#include "HugePages.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string_view>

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
            throw std::domain_error("Mesh::LoadPly - " + BlockLineReader::TooLongText(BlockLineReader::kMaxLineBytes));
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

// How many lines of valuesPerLine numbers the rest of the file can hold at
// most (a digit and a separator per value). The declared counts are only
// trusted up to this, so a bogus count cannot make the reader allocate far
// more than the file could fill; the arrays grow as lines really arrive.
std::size_t LinesToReserve(std::uint64_t declared, std::uint64_t bytesLeft, std::uint64_t valuesPerLine)
{
    return static_cast<std::size_t>(std::min(declared, bytesLeft / (2 * valuesPerLine)));
}

template <typename T>
std::vector<T>& Create(std::optional<std::vector<T>>& array, std::size_t reserved)
{
    array.emplace();
    array->reserve(reserved);
    AdviseHugePages(array->data(), array->capacity() * sizeof(T));
    return *array;
}

}  // namespace

PlyContent MeshPlyReader::Read(std::istream& file)
{
    MeshPlyReader reader(file);
    reader.ReadHeader();
    reader.PrintCounts();
    BlockLineReader lines(file);
    reader.ReadVertices(lines);
    reader.ReadFaces(lines);
    return std::move(reader.m_content);
}

// Leaves the file where the body begins.
void MeshPlyReader::ReadHeader()
{
    const std::uint64_t fileSize = FileSize(m_file);
    std::string line;
    GetLine(m_file, line);
    if (line != "ply")
        throw std::domain_error("Mesh::LoadPly - Not a PLY file");
    GetLine(m_file, line);
    if (line != "format ascii 1.0")
        throw std::domain_error("Mesh::LoadPly - Not an ASCII PLY file");
    FindCounts();
    m_bodyBytes = BytesLeft(m_file, fileSize);
}

void MeshPlyReader::FindCounts()
{
    std::string line;
    m_vertexElement = SkipTo(m_file, kVertexElement, line);
    if (!m_vertexElement)
        return;
    m_content.numVertices = CountAfter(line, std::strlen(kVertexElement));
    m_properties = CountProperties(m_file);
    m_file.seekg(0);
    m_faceElement = SkipTo(m_file, kFaceElement, line);
    if (!m_faceElement)
        return;
    m_content.numTriangles = CountAfter(line, std::strlen(kFaceElement));
    SkipTo(m_file, kEndHeader, line);
}

// The count after an element keyword, which is expected to start the line.
std::uint64_t MeshPlyReader::CountAfter(const std::string& line, std::size_t keywordLength)
{
    m_parser.Begin(std::string_view(line).substr(keywordLength));
    return m_parser.Count();
}

void MeshPlyReader::PrintCounts() const
{
    if (!m_vertexElement)
        return;
    std::cout << "Vertices: " << m_content.numVertices << std::endl;
    std::cout << "Properties: " << m_properties << std::endl;
    if (m_faceElement)
        std::cout << "Triangles: " << m_content.numTriangles << std::endl;
}

void MeshPlyReader::ReadVertices(BlockLineReader& lines)
{
    const bool withNormals = m_properties > 5;
    const bool withTexCoords = m_properties > 7;
    const std::size_t reserved = LinesToReserve(m_content.numVertices, m_bodyBytes,
                                                withTexCoords ? 8
                                                : withNormals ? 6
                                                              : 3);
    auto& vertices = Create(m_content.vertices, 3 * reserved);
    auto* normals = withNormals ? &Create(m_content.normals, 3 * reserved) : nullptr;
    auto* texCoords = withTexCoords ? &Create(m_content.texCoords, 2 * reserved) : nullptr;

    for (std::uint64_t i = 0; i < m_content.numVertices; ++i) {
        NextLine(lines);
        Append(vertices, 3);
        if (normals)
            Append(*normals, 3);
        if (texCoords)
            Append(*texCoords, 2);
    }
}

void MeshPlyReader::ReadFaces(BlockLineReader& lines)
{
    const std::uint64_t bytesLeft = m_bodyBytes - std::min(m_bodyBytes, lines.BytesRead());
    auto& indices = Create(m_content.indices, 3 * LinesToReserve(m_content.numTriangles, bytesLeft, 4));
    for (std::uint64_t i = 0; i < m_content.numTriangles; ++i) {
        NextLine(lines);
        if (m_parser.Int() != 3)
            throw std::domain_error("Mesh::LoadPly - Not a triangular face");
        for (int corner = 0; corner < 3; ++corner)
            indices.push_back(NextIndex());
    }
}

void MeshPlyReader::NextLine(BlockLineReader& lines)
{
    std::string_view line;
    bool found = false;
    try {
        found = lines.Next(line);
    } catch (const BlockLineReader::LineTooLong& e) {
        throw std::domain_error(std::string("Mesh::LoadPly - ") + e.what());
    }
    if (!found)
        throw std::domain_error("Mesh::LoadPly - Unexpected end of file");
    m_parser.Begin(line);
}

void MeshPlyReader::Append(std::vector<float>& array, int count)
{
    for (int i = 0; i < count; ++i)
        array.push_back(m_parser.Float());
}

std::uint32_t MeshPlyReader::NextIndex()
{
    const std::uint32_t index = m_parser.Index();
    if (index >= m_content.numVertices)
        throw std::domain_error("Mesh::LoadPly - Index out of range");
    return index;
}
