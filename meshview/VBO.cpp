/*
 * Keeps a mesh's vertex streams and indices in GL buffers and draws them. The setters go through
 * Replace, which checks the count, swaps the buffer and records how many elements it holds. Those
 * counts then steer everything else: Bind leaves out optional streams whose count is 0, and the
 * draw methods check the requested size against them before they touch GL state. Each draw calls
 * Bind itself, so the program to draw with has to be in use by then.
 */
#include "VBO.h"

#include <GL/glext.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {
// Packed element sizes in bytes: with 4-byte floats, 12 for three components, 8 for two and 16 for
// four. They must agree with the component counts that Bind passes, or GL would step through a
// buffer at the wrong pace.
const long kVec3Bytes = 3 * sizeof(GLfloat);
const long kVec2Bytes = 2 * sizeof(GLfloat);
const long kIndexBytes = sizeof(GLuint);
const long kVec4Bytes = 4 * sizeof(GLfloat);
}  // namespace

VBO::VBO()
    : m_vertexBuffer(0), m_vertexCount(0), m_normalBuffer(0), m_normalCount(0), m_texCoordBuffer(0), m_texCoordCount(0),
      m_tangentBuffer(0), m_tangentCount(0), m_indexBuffer(0), m_indexCount(0), m_colorBuffer(0), m_colorCount(0)
{}

// Needs the GL context current if any buffer was created.
VBO::~VBO()
{
    Delete(m_vertexBuffer);
    Delete(m_normalBuffer);
    Delete(m_texCoordBuffer);
    Delete(m_tangentBuffer);
    Delete(m_indexBuffer);
    Delete(m_colorBuffer);
    Delete(m_mapCoordinateBuffer);
}

// count is in vertices, not floats: 8 vertices take 24 floats, or 96 bytes. GL copies the data, so
// the caller may free it afterwards; the other setters work the same way.
void VBO::SetVertices(long count, void* data)
{
    Replace(m_vertexBuffer, m_vertexCount, GL_ARRAY_BUFFER, count, kVec3Bytes, data, "VertexBuffer::SetVertices");
}

void VBO::SetNormals(long count, void* data)
{
    Replace(m_normalBuffer, m_normalCount, GL_ARRAY_BUFFER, count, kVec3Bytes, data, "VertexBuffer::SetNormals");
}

void VBO::SetTexCoords(long count, void* data)
{
    Replace(m_texCoordBuffer, m_texCoordCount, GL_ARRAY_BUFFER, count, kVec2Bytes, data, "VertexBuffer::SetTexCoords");
}

void VBO::SetTangents(long count, void* data)
{
    Replace(m_tangentBuffer, m_tangentCount, GL_ARRAY_BUFFER, count, kVec3Bytes, data, "VertexBuffer::SetTangents");
}

void VBO::SetIndices(long count, void* data)
{
    Replace(m_indexBuffer, m_indexCount, GL_ELEMENT_ARRAY_BUFFER, count, kIndexBytes, data, "VertexBuffer::SetIndices");
}

void VBO::SetColors(long count, void* data)
{
    Replace(m_colorBuffer, m_colorCount, GL_ARRAY_BUFFER, count, kVec4Bytes, data, "VertexBuffer::SetColors");
}

void VBO::SetMapCoordinates(long count, void* data)
{
    Replace(m_mapCoordinateBuffer, m_mapCoordinateCount, GL_ARRAY_BUFFER, count, kVec2Bytes, data,
            "VertexBuffer::SetMapCoordinates");
}

void VBO::Bind()
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    const GLuint current = static_cast<GLuint>(program);

    BindAttribute(current, m_vertexBuffer, 0, "Vertex", 3);
    if (m_normalCount != 0)
        BindAttribute(current, m_normalBuffer, 1, "Normal", 3);
    if (m_texCoordCount != 0)
        BindAttribute(current, m_texCoordBuffer, 2, "TexCoord", 2);
    if (m_tangentCount != 0)
        BindAttribute(current, m_tangentBuffer, 3, "Tangent", 3);
    if (m_colorCount != 0)
        BindAttribute(current, m_colorBuffer, 4, "Color", 4);
    if (m_mapCoordinateCount != 0)
        BindAttribute(current, m_mapCoordinateBuffer, 5, "MapCoordinate", 2);
    // Bound even when it is 0: that unbinds the index buffer a previously drawn VBO may have left
    // behind.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
}

void VBO::DrawElements(int count)
{
    const std::uint64_t n = Requested(count, m_indexCount);
    // Passing this check also makes the cast to GLsizei below lossless, because Replace stores no
    // count above GLsizei's maximum.
    if (n > m_indexCount)
        throw std::out_of_range("VertexBuffer::DrawElements - number of indices exceded");
    Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n), GL_UNSIGNED_INT, nullptr);
}

void VBO::DrawElementRange(std::uint64_t first, std::uint64_t count)
{
    // Testing first beforehand keeps the unsigned subtraction from wrapping, and subtracting
    // avoids a first + count that could overflow. With 36 indices, first 30 allows a count of 6
    // but not 7. Unlike in DrawElements, a count of 0 draws nothing here.
    if (first > m_indexCount || count > m_indexCount - first
        || count > std::uint64_t(std::numeric_limits<GLsizei>::max()))
        throw std::out_of_range("VertexBuffer::DrawElementRange - range beyond the indices");
    Bind();
    // With an index buffer bound, the pointer argument is a byte offset into it: index 30 starts
    // at byte 120. Bind must therefore come first.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first * kIndexBytes)));
}

void VBO::DrawArray(int count)
{
    DrawVertices(GL_TRIANGLES, count, "VertexBuffer::DrawArrays - number of vertices exceded");
}

void VBO::DrawPoints(int count)
{
    DrawVertices(GL_POINTS, count, "VertexBuffer::DrawPoints - number of vertices exceded");
}

void VBO::DrawVertices(GLenum mode, int count, const char* tooMany)
{
    // Only the positions are compared with the request; the other filled streams must reach at
    // least as far.
    const std::uint64_t n = Requested(count, m_vertexCount);
    if (n > m_vertexCount)
        throw std::out_of_range(tooMany);
    Bind();
    glDrawArrays(mode, 0, static_cast<GLsizei>(n));
}

std::uint64_t VBO::Requested(int count, std::uint64_t available)
{
    if (count == 0)
        return available;
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(count));
}

void VBO::Replace(GLuint& buffer, std::uint64_t& storedCount, GLenum target, long count, long bytesPerElement,
                  const void* data, const char* operation)
{
    // A negative or oversized count would leave a count that promises more
    // than the buffer holds, and draws would read past it. Draws pass the
    // count as a GLsizei, so a larger one would be cut short there.
    if (count < 0 || count > std::numeric_limits<GLsizei>::max()
        || count > std::numeric_limits<GLsizeiptr>::max() / bytesPerElement)
        throw std::invalid_argument(std::string(operation) + " - invalid number of elements");

    // Nothing has changed before this point, so a rejected count leaves the old buffer and its
    // count usable.
    Delete(buffer);
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(count * bytesPerElement), data, GL_STATIC_DRAW);
    storedCount = static_cast<std::uint64_t>(count);
}

void VBO::Delete(GLuint& buffer)
{
    // Name 0 is never a buffer; skipping it keeps a VBO that never got
    // buffers free of GL calls, so it can be destroyed without a context.
    if (buffer != 0 && glIsBuffer(buffer)) {
        glDeleteBuffers(1, &buffer);
        // Clearing the name keeps a later Delete from acting on a number that GL may have handed
        // out again.
        buffer = 0;
    }
}

void VBO::BindAttribute(GLuint program, GLuint buffer, GLuint location, const char* name, GLint components)
{
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this bind has to precede it. Stride 0 there means packed elements, and the null pointer
    // means offset 0.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (program != 0)
        glBindAttribLocation(program, location, name);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(location);
}
