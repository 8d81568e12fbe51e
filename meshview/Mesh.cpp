#include "Mesh.h"

#include "LineParser.h"
#include "Timer.h"
#include "Vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

// Times the PLY reading and the tangent step.
Timer t;

const char kVertexElement[] = "element vertex ";
const char kFaceElement[] = "element face ";
const char kProperty[] = "property ";
const char kEndHeader[] = "end_header";

// Reads lines while the stream is good until one contains key; false when
// the file ends first.
bool SkipTo(std::istream& file, const char* key, std::string& line)
{
    while (file.good()) {
        std::getline(file, line);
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
        std::getline(file, line);
        if (line.find(kProperty) == std::string::npos)
            break;
        ++count;
    }
    return count;
}

// The count after an element keyword that starts the line.
std::uint64_t ElementCount(const std::string& line, const char* keyword, LineParser& parser)
{
    parser.Begin(line.substr(std::strlen(keyword)));
    return parser.Count();
}

void ReadBodyLine(std::istream& file, std::string& line)
{
    if (!std::getline(file, line))
        throw std::domain_error("Mesh::LoadPly - Unexpected end of file");
}

std::uint64_t FileSize(std::istream& file)
{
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

void AppendValues(LineParser& parser, std::vector<float>& array, int count)
{
    for (int i = 0; i < count; ++i)
        array.push_back(parser.Float());
}

std::uint32_t NextIndex(LineParser& parser, std::uint64_t numVertices)
{
    const std::uint32_t index = parser.Index();
    if (index >= numVertices)
        throw std::domain_error("Mesh::LoadPly - Index out of range");
    return index;
}

}  // namespace

Mesh::Mesh() : m_numVertices(0), m_numTriangles(0) {}

Mesh::Mesh(const std::string& fileName) : Mesh()
{
    if (fileName.find(".ply") == std::string::npos)
        throw std::invalid_argument("Mesh::Mesh - unrecognized file extension");

    std::cout << "Mesh: Loading " << fileName << std::endl;
    t.Reset();
    LoadPLY(fileName.c_str());
    t.Stop();
    std::cout << "Mesh: PLY loading: " << t.GetInterval() << "ms" << std::endl;
    SetupVBO();
}

Mesh::~Mesh() = default;

void Mesh::LoadPLY(const char* fileName)
{
    std::ifstream file(fileName);
    if (!file)
        throw std::domain_error("Mesh::LoadPly - No such file!");

    m_numVertices = m_numTriangles = 0;
    ReleaseArrays();
    const std::uint64_t fileSize = FileSize(file);
    LineParser parser;
    const long properties = ReadHeader(file, parser);
    ReadVertices(file, parser, properties, BytesLeft(file, fileSize));
    ReadFaces(file, parser, BytesLeft(file, fileSize));
}

// Returns the number of vertex properties. Once a search runs into the end
// of the file, every later step reads nothing.
long Mesh::ReadHeader(std::istream& file, LineParser& parser)
{
    std::string line;
    std::getline(file, line);
    if (line != "ply")
        throw std::domain_error("Mesh::LoadPly - Not a PLY file");
    std::getline(file, line);
    if (line != "format ascii 1.0")
        throw std::domain_error("Mesh::LoadPly - Not an ASCII PLY file");

    if (!SkipTo(file, kVertexElement, line))
        return 0;
    m_numVertices = ElementCount(line, kVertexElement, parser);
    std::cout << "Vertices: " << m_numVertices << std::endl;

    const long properties = CountProperties(file);
    std::cout << "Properties: " << properties << std::endl;

    file.seekg(0);
    if (SkipTo(file, kFaceElement, line)) {
        m_numTriangles = ElementCount(line, kFaceElement, parser);
        std::cout << "Triangles: " << m_numTriangles << std::endl;
        SkipTo(file, kEndHeader, line);
    }
    return properties;
}

// Values four to six of a vertex line are its normal, seven and eight its
// texture coordinate, whatever the header calls them.
void Mesh::ReadVertices(std::istream& file, LineParser& parser, long properties,
                        std::uint64_t bytesLeft)
{
    const bool withNormals = properties > 5;
    const bool withTexCoords = properties > 7;
    const std::size_t reserved =
        LinesToReserve(m_numVertices, bytesLeft, withTexCoords ? 8 : withNormals ? 6 : 3);

    m_vertices.emplace();
    m_vertices->reserve(3 * reserved);
    if (withNormals) {
        m_normals.emplace();
        m_normals->reserve(3 * reserved);
    }
    if (withTexCoords) {
        m_texCoords.emplace();
        m_texCoords->reserve(2 * reserved);
    }

    std::string line;
    for (std::uint64_t i = 0; i < m_numVertices; ++i) {
        ReadBodyLine(file, line);
        parser.Begin(line);
        AppendValues(parser, *m_vertices, 3);
        if (withNormals)
            AppendValues(parser, *m_normals, 3);
        if (withTexCoords)
            AppendValues(parser, *m_texCoords, 2);
    }
}

void Mesh::ReadFaces(std::istream& file, LineParser& parser, std::uint64_t bytesLeft)
{
    m_indices.emplace();
    m_indices->reserve(3 * LinesToReserve(m_numTriangles, bytesLeft, 4));

    std::string line;
    for (std::uint64_t i = 0; i < m_numTriangles; ++i) {
        ReadBodyLine(file, line);
        parser.Begin(line);
        if (parser.Int() != 3)
            throw std::domain_error("Mesh::LoadPly - Not a triangular face");
        for (int corner = 0; corner < 3; ++corner)
            m_indices->push_back(NextIndex(parser, m_numVertices));
    }
}

void Mesh::ReleaseArrays()
{
    m_vertices.reset();
    m_normals.reset();
    m_texCoords.reset();
    m_indices.reset();
    m_tangents.reset();
}

void Mesh::CreateTangents()
{
    m_tangents.emplace(m_vertices ? m_vertices->size() : 0, 0.0f);
}

bool Mesh::HasTangentInputs() const
{
    return m_vertices && m_texCoords && m_indices && m_tangents;
}

std::size_t Mesh::TangentTriangles() const
{
    return HasTangentInputs() ? m_indices->size() / 3 : 0;
}

// Each triangle's tangent is the direction in which s grows across it. It is
// not averaged: a vertex keeps the tangent of the last triangle that uses it.
// A triangle whose texture coordinates span no area keeps the previous
// triangle's tangent; before the first regular triangle that is the zero
// vector, which stays zero instead of being normalised to NaN.
void Mesh::ClassTangents()
{
    Vector tangent;
    for (std::size_t k = 0; k < TangentTriangles(); ++k) {
        const std::uint32_t* corners = &(*m_indices)[3 * k];
        Vector p[3], c[3];
        for (int i = 0; i < 3; ++i) {
            p[i].Load(&(*m_vertices)[3 * corners[i]]);
            const float* st = &(*m_texCoords)[2 * corners[i]];
            c[i].Load(st[0], st[1], 1.0f);
        }
        const Vector e1 = p[1] - p[0];
        const Vector e2 = p[2] - p[0];
        const Vector d1 = c[1] - c[0];
        const Vector d2 = c[2] - c[0];

        const float det = d1.Y() * d2.X() - d1.X() * d2.Y();
        if (det != 0.0f) {
            const float r = 1.0f / det;
            tangent = (e1 * -d2.Y() + e2 * d1.Y()) * r;
        }
        if (tangent.Length() != 0.0f)
            tangent.Normalize();
        for (int i = 0; i < 3; ++i)
            std::copy_n(tangent.c_array(), 3, &(*m_tangents)[3 * corners[i]]);
    }
}

// The same as ClassTangents on plain arrays; normalises by multiplying with
// the reciprocal length, so a component may differ in its last bit.
void Mesh::CalcTangents()
{
    float tangent[3] = {0.0f, 0.0f, 0.0f};
    for (std::size_t k = 0; k < TangentTriangles(); ++k) {
        const std::uint32_t* corners = &(*m_indices)[3 * k];
        const float* p0 = &(*m_vertices)[3 * corners[0]];
        const float* p1 = &(*m_vertices)[3 * corners[1]];
        const float* p2 = &(*m_vertices)[3 * corners[2]];
        const float* st0 = &(*m_texCoords)[2 * corners[0]];
        const float* st1 = &(*m_texCoords)[2 * corners[1]];
        const float* st2 = &(*m_texCoords)[2 * corners[2]];

        const float ds1 = st1[0] - st0[0];
        const float dt1 = st1[1] - st0[1];
        const float ds2 = st2[0] - st0[0];
        const float dt2 = st2[1] - st0[1];
        const float det = dt1 * ds2 - ds1 * dt2;
        if (det != 0.0f) {
            const float r = 1.0f / det;
            for (int c = 0; c < 3; ++c)
                tangent[c] = ((p1[c] - p0[c]) * -dt2 + (p2[c] - p0[c]) * dt1) * r;
        }
        const float length =
            std::sqrt(tangent[0] * tangent[0] + tangent[1] * tangent[1] + tangent[2] * tangent[2]);
        if (length != 0.0f) {
            const float inverse = 1.0f / length;
            for (int c = 0; c < 3; ++c)
                tangent[c] *= inverse;
        }
        for (int i = 0; i < 3; ++i)
            std::copy_n(tangent, 3, &(*m_tangents)[3 * corners[i]]);
    }
}

void Mesh::SetupVBO()
{
    if (m_texCoords) {
        CreateTangents();
        t.Reset();
        ClassTangents();
        t.Stop();
        std::cout << "Mesh: Tangents calculations (with classes): " << t.GetInterval() << "ms"
                  << std::endl;
        Upload(m_tangents, &VBO::SetTangents, 3);
    }
    Upload(m_vertices, &VBO::SetVertices, 3);
    Upload(m_normals, &VBO::SetNormals, 3);
    Upload(m_texCoords, &VBO::SetTexCoords, 2);
    Upload(m_indices, &VBO::SetIndices, 1);
}

// Copies a present array into its GPU buffer and releases the CPU copy.
template <typename T>
void Mesh::Upload(std::optional<std::vector<T>>& array, void (VBO::*set)(long, void*),
                  std::size_t valuesPerElement)
{
    if (!array)
        return;
    (m_vbo.*set)(static_cast<long>(array->size() / valuesPerElement), array->data());
    array.reset();
}

void Mesh::Draw() { m_vbo.DrawElements(0); }
