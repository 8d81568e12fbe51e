#include "Mesh.h"

#include "MeshPlyReader.h"
#include "Timer.h"
#include "Vector.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

// Times the PLY reading and the tangent step.
Timer t;

// A tangent whose squared length is not a normal float has no usable
// computed length: it underflows to 0 or to a few subnormal steps on models
// of about 1e-19 scale and below, and overflows from about 1e19. Divided by
// its largest component such a tangent keeps its direction and gets a length
// between 1 and 2; any other tangent is left exactly as it is.
void RescaleForNormalising(float* tangent)
{
    const float squared = tangent[0] * tangent[0] + tangent[1] * tangent[1] + tangent[2] * tangent[2];
    if (squared >= FLT_MIN && squared <= FLT_MAX)
        return;
    const float largest = std::max({std::fabs(tangent[0]), std::fabs(tangent[1]), std::fabs(tangent[2])});
    if (largest == 0.0f || !std::isfinite(largest))
        return;
    for (int c = 0; c < 3; ++c)
        tangent[c] /= largest;
}

// The tangent of a triangle whose float computation overflows (texture
// coordinates spanning an area below about 1e-38, or positions near the
// float's limits, where an edge itself overflows), computed in double
// precision and normalised, so that it keeps its direction instead of
// turning into infinities and then NaN.
void TangentInDouble(const float* p0, const float* p1, const float* p2, float dt1, float dt2, float det, float* tangent)
{
    double t[3];
    double squared = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double e1 = double(p1[c]) - p0[c];
        const double e2 = double(p2[c]) - p0[c];
        t[c] = (e1 * -dt2 + e2 * dt1) / det;
        squared += t[c] * t[c];
    }
    const double length = std::sqrt(squared);
    for (int c = 0; c < 3; ++c)
        tangent[c] = length > 0.0 ? static_cast<float>(t[c] / length) : 0.0f;
}

bool IsFinite(const float* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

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
    LoadPLY(file);
}

// A failure leaves the mesh empty.
void Mesh::LoadPLY(std::istream& file)
{
    m_numVertices = m_numTriangles = 0;
    ReleaseArrays();
    PlyContent content = MeshPlyReader::Read(file);
    m_numVertices = content.numVertices;
    m_numTriangles = content.numTriangles;
    m_vertices = std::move(content.vertices);
    m_normals = std::move(content.normals);
    m_texCoords = std::move(content.texCoords);
    m_indices = std::move(content.indices);
}

void Mesh::ReleaseArrays()
{
    m_vertices.reset();
    m_normals.reset();
    m_texCoords.reset();
    m_indices.reset();
    m_tangents.reset();
}

void Mesh::CreateTangents() { m_tangents.emplace(m_vertices ? m_vertices->size() : 0, 0.0f); }

bool Mesh::HasTangentInputs() const { return m_vertices && m_texCoords && m_indices && m_tangents; }

std::size_t Mesh::TangentTriangles() const { return HasTangentInputs() ? m_indices->size() / 3 : 0; }

// Each triangle's tangent is the direction in which s grows across it. It is
// not averaged: a vertex keeps the tangent of the last triangle that uses it.
// A triangle whose texture coordinates span no area keeps the previous
// triangle's tangent; before the first regular triangle that is the zero
// vector, which stays zero instead of being normalised to NaN, and so does
// the zero tangent of a regular triangle whose corners coincide. Tangents of
// very small or very large models are rescaled before they are normalised,
// and one whose float computation overflows is computed in double precision.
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
        float components[3] = {tangent.X(), tangent.Y(), tangent.Z()};
        if (det != 0.0f && !IsFinite(components))
            TangentInDouble(p[0].c_array(), p[1].c_array(), p[2].c_array(), d1.Y(), d2.Y(), det, components);
        RescaleForNormalising(components);
        tangent.Load(components);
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
            if (!IsFinite(tangent))
                TangentInDouble(p0, p1, p2, dt1, dt2, det, tangent);
        }
        RescaleForNormalising(tangent);
        const float length = std::sqrt(tangent[0] * tangent[0] + tangent[1] * tangent[1] + tangent[2] * tangent[2]);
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
        std::cout << "Mesh: Tangents calculations (with classes): " << t.GetInterval() << "ms" << std::endl;
        Upload(m_tangents, &VBO::SetTangents, 3);
    }
    Upload(m_vertices, &VBO::SetVertices, 3);
    Upload(m_normals, &VBO::SetNormals, 3);
    Upload(m_texCoords, &VBO::SetTexCoords, 2);
    Upload(m_indices, &VBO::SetIndices, 1);
}

// Copies a present array into its GPU buffer and releases the CPU copy.
template <typename T>
void Mesh::Upload(std::optional<std::vector<T>>& array, void (VBO::*set)(long, void*), std::size_t valuesPerElement)
{
    if (!array)
        return;
    (m_vbo.*set)(static_cast<long>(array->size() / valuesPerElement), array->data());
    array.reset();
}

void Mesh::Draw() { m_vbo.DrawElements(0); }
