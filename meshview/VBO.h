#ifndef CORVALE_MESHVIEW_VBO_H
#define CORVALE_MESHVIEW_VBO_H

#include <GL/gl.h>

#include <cstdint>

// The GPU copy of one mesh: up to seven buffer objects (positions, normals,
// texture coordinates, tangents, triangle indices, RGBA colours, colour map
// coordinates), each with its element count. Streams are fed to attribute
// locations 0 to 5 of the program in use.
class VBO {
public:
    VBO();
    ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    void SetVertices(long count, void* data);
    void SetNormals(long count, void* data);
    void SetTexCoords(long count, void* data);
    void SetTangents(long count, void* data);
    void SetIndices(long count, void* data);
    // Four floats per vertex, at location 4 ("Color").
    void SetColors(long count, void* data);
    // Two floats per vertex, at location 5 ("MapCoordinate").
    void SetMapCoordinates(long count, void* data);

    void Bind();
    void DrawElements(int count);
    // count indices from index first on, as triangles; the range must lie
    // within the index buffer.
    void DrawElementRange(std::uint64_t first, std::uint64_t count);
    void DrawArray(int count);
    // Non-indexed draw of the positions as points; 0 means all vertices.
    void DrawPoints(int count);

    GLuint VertexBuffer() const { return m_vertexBuffer; }
    GLuint NormalBuffer() const { return m_normalBuffer; }
    GLuint TexCoordBuffer() const { return m_texCoordBuffer; }
    GLuint TangentBuffer() const { return m_tangentBuffer; }
    GLuint IndexBuffer() const { return m_indexBuffer; }
    std::uint64_t VertexCount() const { return m_vertexCount; }
    std::uint64_t NormalCount() const { return m_normalCount; }
    std::uint64_t TexCoordCount() const { return m_texCoordCount; }
    std::uint64_t TangentCount() const { return m_tangentCount; }
    std::uint64_t IndexCount() const { return m_indexCount; }
    GLuint ColorBuffer() const { return m_colorBuffer; }
    std::uint64_t ColorCount() const { return m_colorCount; }
    std::uint64_t MapCoordinateCount() const { return m_mapCoordinateCount; }

private:
    static void Replace(GLuint& buffer, std::uint64_t& storedCount, GLenum target, long count, long bytesPerElement,
                        const void* data, const char* operation);
    static void Delete(GLuint& buffer);
    static void BindAttribute(GLuint program, GLuint buffer, GLuint location, const char* name, GLint components);
    // Widens a draw size to the element count it asks for: 0 means all of
    // them, and a negative size turns into a huge count that every limit
    // refuses.
    static std::uint64_t Requested(int count, std::uint64_t available);
    // The first count vertices in this mode, after the range check.
    void DrawVertices(GLenum mode, int count, const char* tooMany);

    GLuint m_vertexBuffer;
    std::uint64_t m_vertexCount;
    GLuint m_normalBuffer;
    std::uint64_t m_normalCount;
    GLuint m_texCoordBuffer;
    std::uint64_t m_texCoordCount;
    GLuint m_tangentBuffer;
    std::uint64_t m_tangentCount;
    GLuint m_indexBuffer;
    std::uint64_t m_indexCount;
    GLuint m_colorBuffer;
    std::uint64_t m_colorCount;
    GLuint m_mapCoordinateBuffer = 0;
    std::uint64_t m_mapCoordinateCount = 0;
};

#endif
