#ifndef CORVALE_MESHVIEW_MESH_H
#define CORVALE_MESHVIEW_MESH_H

#include "VBO.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// One indexed triangle mesh read from an ASCII PLY file. The file-name
// constructor parses the file into CPU arrays, derives one tangent per vertex
// when there are texture coordinates, uploads everything into m_vbo and
// releases the CPU copies; from then on the mesh lives on the GPU only.
//
// Arrays are tightly packed per vertex (3 floats; 2 for texture coordinates)
// or per triangle (3 indices). An absent array means the mesh has no such
// attribute.
class Mesh {
public:
    Mesh();
    // Needs a current GL context: the buffers are created here.
    explicit Mesh(const std::string& fileName);
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Reads the file into the counts and the CPU arrays; needs no GL context.
    void LoadPLY(const char* fileName);
    // The same from an open stream positioned at the file's first byte.
    void LoadPLY(std::istream& file);
    // Makes room for one tangent per vertex, as SetupVBO does before the
    // tangent step.
    void CreateTangents();
    void CalcTangents();
    void ClassTangents();
    void SetupVBO();
    void Draw();

    std::uint64_t NumVertices() const { return m_numVertices; }
    std::uint64_t NumTriangles() const { return m_numTriangles; }
    const std::vector<float>* Vertices() const { return Present(m_vertices); }
    const std::vector<float>* Normals() const { return Present(m_normals); }
    const std::vector<float>* TexCoords() const { return Present(m_texCoords); }
    const std::vector<std::uint32_t>* Indices() const { return Present(m_indices); }
    const std::vector<float>* Tangents() const { return Present(m_tangents); }
    const VBO& Buffers() const { return m_vbo; }

protected:
    using FloatArray = std::optional<std::vector<float>>;
    using IndexArray = std::optional<std::vector<std::uint32_t>>;

    template <typename T>
    static const std::vector<T>* Present(const std::optional<std::vector<T>>& array)
    {
        return array ? &*array : nullptr;
    }

    std::uint64_t m_numVertices;
    std::uint64_t m_numTriangles;
    FloatArray m_vertices;
    FloatArray m_normals;
    FloatArray m_texCoords;
    IndexArray m_indices;
    FloatArray m_tangents;
    VBO m_vbo;

private:
    void ReleaseArrays();
    bool HasTangentInputs() const;
    std::size_t TangentTriangles() const;

    template <typename T>
    void Upload(std::optional<std::vector<T>>& array, void (VBO::*set)(long, void*), std::size_t valuesPerElement);
};

#endif
