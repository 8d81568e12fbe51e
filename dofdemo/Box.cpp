#include "Box.h"

namespace {

// Four corners per face, each running around its face's edge.
const float kCorners[24][3] = {
    {1, 1, 1},    {-1, 1, 1},   {-1, -1, 1},  {1, -1, 1},   // z = +1
    {1, 1, 1},    {1, -1, 1},   {1, -1, -1},  {1, 1, -1},   // x = +1
    {1, 1, 1},    {1, 1, -1},   {-1, 1, -1},  {-1, 1, 1},   // y = +1
    {-1, 1, 1},   {-1, 1, -1},  {-1, -1, -1}, {-1, -1, 1},  // x = -1
    {-1, -1, -1}, {1, -1, -1},  {1, -1, 1},   {-1, -1, 1},  // y = -1
    {1, -1, -1},  {-1, -1, -1}, {-1, 1, -1},  {1, 1, -1},   // z = -1
};

// The same four per face, in two-triangle-strip order.
const float kFaceTexCoords[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

}  // namespace

bool Box::initialize(Shaderprogram* ptr)
{
    m_shaderPtr = ptr;
    buildGeometry();
    upload();
    return true;
}

void Box::buildGeometry() { addCorners(kCorners, kFaceTexCoords, 6); }

void Box::render()
{
    beginDraw();
    glDrawArrays(GL_QUADS, 0, 24);
    endDraw();
}
