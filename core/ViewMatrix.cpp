/*
 * Edits a column-major 4x4 matrix in place: elements 12 to 14 hold the translation, and Scale
 * multiplies the first three columns, so like Rotate it acts before the transform already held.
 */
#include "ViewMatrix.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;

}  // namespace

void ViewMatrix::Translate(float x, float y, float z)
{
    _array[12] += x;
    _array[13] += y;
    _array[14] += z;
}

// The axis is used as given: a non-unit axis scales as well as rotates.
void ViewMatrix::Rotate(float angle, float x, float y, float z)
{
    const double radians = angle * kPi / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    const float t = 1.0f - c;

    // Filled column by column. For 90 degrees about z, c is 0 and s is 1, so R[1] = 1 and R[4] =
    // -1: x turns onto y.
    float R[16] = {};
    R[0] = c + t * x * x;
    R[1] = t * x * y + s * z;
    R[2] = t * x * z - s * y;
    R[4] = t * x * y - s * z;
    R[5] = c + t * y * y;
    R[6] = t * y * z + s * x;
    R[8] = t * x * z + s * y;
    R[9] = t * y * z - s * x;
    R[10] = c + t * z * z;
    R[15] = 1.0f;
    RightMult(R);
}

void ViewMatrix::Scale(float x, float y, float z)
{
    for (int i = 0; i < 3; ++i) {
        _array[i] *= x;
        _array[4 + i] *= y;
        _array[8 + i] *= z;
    }
}
