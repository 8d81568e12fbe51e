#ifndef CORVALE_DOFDEMO_SHAPE_H
#define CORVALE_DOFDEMO_SHAPE_H

#include <GL/glew.h>

#include "Geom.h"

#include <vector>

class Shaderprogram;

// What every primitive of the scene shares: three vertex streams built on the
// CPU, one static buffer object per stream, and drawing with the scene-pass
// program at attribute locations 0 (position), 1 (texture coordinate) and
// 2 (normal). Building the streams makes no GL call, so the geometry can be
// checked without a context.
class Shape {
public:
    const std::vector<Vertex>& vertices() const { return m_vertices; }
    const std::vector<TexCoord>& texCoords() const { return m_texCoords; }
    const std::vector<Vertex>& normals() const { return m_normals; }

    GLuint vertexBuffer() const { return m_vertexBuffer; }
    GLuint texCoordBuffer() const { return m_texCoordBuffer; }
    GLuint normalBuffer() const { return m_normalBuffer; }

protected:
    // Divides the record by its length in place; a record at the origin
    // becomes NaN.
    static Vertex* normalize(Vertex* in);
    // Appends the position, then normalises the caller's record and appends
    // it as the normal.
    void addVertexData(Vertex* in);
    // addVertexData for each corner, then the texture coordinates.
    template <std::size_t N>
    void addCorners(const float (&corners)[N][3], const float (&texCoords)[4][2], int texCoordRepeats);

    // Creates the three buffers and fills them with the streams.
    void upload();
    // Sends viewm, projm and the normal matrix, and points the attributes at
    // the buffers.
    void beginDraw();
    void endDraw();

    std::vector<Vertex> m_vertices;
    std::vector<TexCoord> m_texCoords;
    std::vector<Vertex> m_normals;
    GLuint m_vertexBuffer = 0;
    GLuint m_texCoordBuffer = 0;
    GLuint m_normalBuffer = 0;
    Shaderprogram* m_shaderPtr = nullptr;
};

template <std::size_t N>
void Shape::addCorners(const float (&corners)[N][3], const float (&texCoords)[4][2], int texCoordRepeats)
{
    for (const auto& c : corners) {
        Vertex corner(c[0], c[1], c[2]);
        addVertexData(&corner);
    }
    for (int i = 0; i < texCoordRepeats; ++i)
        for (const auto& st : texCoords)
            m_texCoords.push_back(TexCoord(st[0], st[1]));
}

#endif
