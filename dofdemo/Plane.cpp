/*
 * Hands four fixed corners to the Shape base for upload and draws them as one strip.
 */
#include "Plane.h"

namespace {

// In strip order: the two triangles share corners 1 and 2.
const float kCorners[4][3] = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
const float kTexCoords[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

}  // namespace

bool Plane::initialize(Shaderprogram* ptr)
{
    m_shaderPtr = ptr;
    buildGeometry();
    upload();
    return true;
}

void Plane::buildGeometry() { addCorners(kCorners, kTexCoords, 1); }

void Plane::render()
{
    beginDraw();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    endDraw();
}
