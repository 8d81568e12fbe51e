#include "Sphere.h"

#include <cmath>

namespace {

// The sphere is generated with these rounded values of pi and 2 pi.
const float kPi = 3.14159f;
const float kTwoPi = 6.28318f;

}  // namespace

bool Sphere::initialize(int slices, int stacks, float radius, Shaderprogram* ptr)
{
    m_shaderPtr = ptr;
    buildGeometry(slices, stacks, radius);
    upload();
    return true;
}

void Sphere::buildGeometry(int slices, int stacks, float radius)
{
    m_stacks = stacks;
    m_slices = slices;
    // Only the positions are emptied: a second build appends to the other two.
    m_vertices.clear();
    const float piOverStacks = kPi / float(stacks);
    const float pi2OverSlices = kTwoPi / float(slices);
    for (int k = 0; k < stacks; ++k) {
        const std::size_t start = m_vertices.size();
        const float phi = float(k) * piOverStacks;
        const float nextPhi = float(k + 1) * piOverStacks;
        for (int j = 0; j < slices; ++j) {
            const float theta = float(j) * pi2OverSlices;
            const float s = 1.0f - float(j) / float(slices);
            appendStripVertex(theta, phi, radius, TexCoord(s, float(k) / float(stacks)));
            appendStripVertex(theta, nextPhi, radius, TexCoord(s, float(k + 1) / float(stacks)));
        }
        closeBand(start);
    }
}

void Sphere::appendStripVertex(float theta, float phi, float radius, TexCoord st)
{
    Vertex v(radius * std::cos(theta) * std::sin(phi), radius * std::sin(theta) * std::sin(phi),
             radius * std::cos(phi));
    m_texCoords.push_back(st);
    m_vertices.push_back(v);
    m_normals.push_back(*normalize(&v));
}

// The pair that closes the band lies on its first pair, but at s = 0: the
// far edge of the texture, so that the last slice maps its own share of it.
void Sphere::closeBand(std::size_t start)
{
    for (std::size_t i = start; i < start + 2; ++i) {
        // Copies first: push_back may reallocate the list it reads from.
        const Vertex position = m_vertices[i];
        const TexCoord st(0.0f, m_texCoords[i].t);
        const Vertex normal = m_normals[i];
        m_vertices.push_back(position);
        m_texCoords.push_back(st);
        m_normals.push_back(normal);
    }
}

void Sphere::render()
{
    beginDraw();
    const int verticesPerStrip = 2 * m_slices + 2;
    for (int stack = 0; stack < m_stacks; ++stack)
        glDrawArrays(GL_TRIANGLE_STRIP, stack * verticesPerStrip, verticesPerStrip);
    endDraw();
}
