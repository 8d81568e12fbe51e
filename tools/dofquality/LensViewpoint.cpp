#include "LensViewpoint.h"

#include "GlobalMatrices.h"

#include <algorithm>
#include <cmath>

void LensViewpoint::capture(const Optics& optics)
{
    m_optics = optics;
    m_projection.Load(projm.c_array());
    m_view.Load(viewm.c_array());
}

void LensViewpoint::setLensSample(float dx, float dy)
{
    m_dx = dx;
    m_dy = dy;
}

void LensViewpoint::setPixelOffset(float jx, float jy)
{
    m_jx = jx;
    m_jy = jy;
}

// Moving the eye by (dx, dy) moves the world by (-dx, -dy) in eye space.
void LensViewpoint::loadView()
{
    projm.Load(m_projection.c_array());
    viewm.Load(m_view.c_array());
    if (m_dx != 0 || m_dy != 0) {
        float view[16];
        std::copy_n(m_view.c_array(), 16, view);
        view[12] -= m_dx;
        view[13] -= m_dy;
        viewm.Load(view);
        if (m_optics.perspective)
            shearFrustum();
        else
            shearParallel();
    }
    if (m_jx != 0 || m_jy != 0)
        shiftPixels();
}

// Adds (2 jx / width, 2 jy / height) times w to the clip-space x and y: the
// image moves by (jx, jy) pixels, whatever the projection.
void LensViewpoint::shiftPixels()
{
    float m[16];
    std::copy_n(projm.c_array(), 16, m);
    const float sx = 2 * m_jx / float(m_optics.width);
    const float sy = 2 * m_jy / float(m_optics.height);
    for (int column = 0; column < 4; ++column) {
        m[4 * column] += sx * m[4 * column + 3];
        m[4 * column + 1] += sy * m[4 * column + 3];
    }
    projm.Load(m);
}

// The frustum window moves with the eye, scaled to the near plane.
void LensViewpoint::shearFrustum()
{
    const float top = std::tan(kFieldOfView / 2 * std::acos(-1.0f) / 180) * kNear;
    const float right = top * float(m_optics.width) / float(m_optics.height);
    const float shiftX = m_dx * kNear / m_optics.focusDistance;
    const float shiftY = m_dy * kNear / m_optics.focusDistance;
    projm.LoadIdentity();
    projm.Frustum(-right - shiftX, right - shiftX, -top - shiftY, top - shiftY, kNear, kFar);
}

// Parallel rays through the moved eye, tilted so that they meet the
// unmoved ones on the focus plane: x' = x - dx * z / Zfocus in the moved eye
// space (z negative in front of the eye), which undoes the move at z = -Zfocus.
void LensViewpoint::shearParallel()
{
    float shear[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    shear[8] = -m_dx / m_optics.focusDistance;
    shear[9] = -m_dy / m_optics.focusDistance;
    projm.RightMult(shear);
}

void LensViewpoint::moveLight(float* position) const
{
    position[0] -= m_dx;
    position[1] -= m_dy;
}
