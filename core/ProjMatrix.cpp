/*
 * Builds OpenGL projection matrices in column-major order and multiplies them onto the current
 * matrix; Perspective reduces to a symmetric Frustum. Opposite planes must differ, since their
 * differences are divisors.
 */
#include "ProjMatrix.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;

}  // namespace

void ProjMatrix::Frustum(float left, float right, float bottom, float top, float near_val, float far_val)
{
    float F[16] = {};
    F[0] = 2.0f * near_val / (right - left);
    F[5] = 2.0f * near_val / (top - bottom);
    F[8] = (right + left) / (right - left);
    F[9] = (top + bottom) / (top - bottom);
    F[10] = -(far_val + near_val) / (far_val - near_val);
    // Puts -z into w, so the later division by w shrinks distant points.
    F[11] = -1.0f;
    F[14] = -2.0f * far_val * near_val / (far_val - near_val);
    RightMult(F);
}

void ProjMatrix::Ortho(float left, float right, float bottom, float top, float near_val, float far_val)
{
    float O[16] = {};
    O[0] = 2.0f / (right - left);
    O[5] = 2.0f / (top - bottom);
    O[10] = -2.0f / (far_val - near_val);
    O[12] = -(right + left) / (right - left);
    O[13] = -(top + bottom) / (top - bottom);
    O[14] = -(far_val + near_val) / (far_val - near_val);
    O[15] = 1.0f;
    RightMult(O);
}

void ProjMatrix::Perspective(float fovY, float aspect, float zNear, float zFar)
{
    // The angle is the full vertical one in degrees: 90 with zNear 1 gives fH = 1, and aspect 2
    // gives fW = 2.
    const float fH = static_cast<float>(std::tan(fovY / 2.0 * kPi / 180.0) * zNear);
    const float fW = fH * aspect;
    Frustum(-fW, fW, -fH, fH, zNear, zFar);
}
