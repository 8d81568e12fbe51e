/*
 * Moves the CPU-built streams into buffer objects and sets up the GL state around a primitive's
 * draw calls. A derived shape fills the streams, calls upload(), then draws between beginDraw()
 * and endDraw(). The matrices are sent as they stand at beginDraw(), so viewm and projm must be
 * loaded before it.
 */
#include "Shape.h"

#include "GlobalMatrices.h"
#include "Shaderprogram.h"

#include <cmath>

namespace {

template <class Record>
void fillArrayBuffer(GLuint& buffer, const std::vector<Record>& records)
{
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(records.size() * sizeof(Record)), records.data(), GL_STATIC_DRAW);
}

void pointAttribute(GLuint index, GLuint buffer, GLint components)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The attribute keeps the buffer bound above; the null pointer means offset 0 in it.
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}  // namespace

Vertex* Shape::normalize(Vertex* in)
{
    const float length = std::sqrt(in->x * in->x + in->y * in->y + in->z * in->z);
    in->x /= length;
    in->y /= length;
    in->z /= length;
    return in;
}

void Shape::addVertexData(Vertex* in)
{
    // Copied before normalize() overwrites the record: (0, 3, 4) stays the position, (0, 0.6, 0.8)
    // becomes the normal.
    m_vertices.push_back(*in);
    m_normals.push_back(*normalize(in));
}

void Shape::upload()
{
    fillArrayBuffer(m_vertexBuffer, m_vertices);
    fillArrayBuffer(m_texCoordBuffer, m_texCoords);
    fillArrayBuffer(m_normalBuffer, m_normals);
}

void Shape::beginDraw()
{
    m_shaderPtr->sendUniform4x4("modelview_matrix", viewm.c_array(), false);
    m_shaderPtr->sendUniform4x4("projection_matrix", projm.c_array(), false);
    // The inverse transpose keeps normals perpendicular to their surfaces even when viewm scales
    // unevenly.
    norm.Load(viewm.c_array());
    norm.Invert();
    norm.Transpose();
    m_shaderPtr->sendUniform4x4("normal_matrix", norm.c_array(), false);

    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    pointAttribute(0, m_vertexBuffer, 3);
    pointAttribute(1, m_texCoordBuffer, 2);
    pointAttribute(2, m_normalBuffer, 3);
}

void Shape::endDraw()
{
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(0);
}
