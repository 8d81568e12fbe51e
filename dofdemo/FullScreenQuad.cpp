/*
 * Each corner is given once, as (s, t), and yields both its texture coordinates and its position.
 */
#include "FullScreenQuad.h"

#include <GL/glew.h>

namespace {

void corner(int coordinateSets, float s, float t)
{
    for (int set = 0; set < coordinateSets; ++set)
        glMultiTexCoord2f(GLenum(GL_TEXTURE0 + set), s, t);
    // Maps 0..1 to -1..1: s = 0 gives x = -1, s = 1 gives x = 1.
    glVertex2f(2 * s - 1, 2 * t - 1);
}

}  // namespace

void FullScreenQuad::Draw(int coordinateSets)
{
    glBegin(GL_QUADS);
    corner(coordinateSets, 0, 0);
    corner(coordinateSets, 1, 0);
    corner(coordinateSets, 1, 1);
    corner(coordinateSets, 0, 1);
    glEnd();
}
