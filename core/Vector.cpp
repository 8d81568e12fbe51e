/*
 * Does three-float arithmetic on one array that the constructors and SetNull fill through Load.
 * The binary operators return new vectors, while Normalize and the compound assignments change the
 * object itself and return it for chaining.
 */
#include "Vector.h"

#include <cmath>
#include <iostream>

Vector::Vector() { SetNull(); }

Vector::Vector(float x, float y, float z) { Load(x, y, z); }

Vector::Vector(const float* vec) { Load(vec); }

void Vector::SetNull() { Load(0.0f, 0.0f, 0.0f); }

// vec must point to at least three readable floats.
void Vector::Load(const float* vec) { Load(vec[0], vec[1], vec[2]); }

void Vector::Load(float x, float y, float z)
{
    _array[0] = x;
    _array[1] = y;
    _array[2] = z;
}

float Vector::Length() const
{
    return std::sqrt(_array[0] * _array[0] + _array[1] * _array[1] + _array[2] * _array[2]);
}

Vector& Vector::Normalize()
{
    // Taken once before the divisions, which change the components it is computed from: (3, 0, 4)
    // has length 5 and becomes (0.6, 0, 0.8). The vector must not be null, as 0 / 0 gives NaN.
    const float length = Length();
    _array[0] /= length;
    _array[1] /= length;
    _array[2] /= length;
    return *this;
}

float Vector::Dot(const Vector& vec) const
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
        sum += _array[i] * vec._array[i];
    return sum;
}

bool Vector::operator==(const Vector& vec) const
{
    // Exact comparison without a tolerance, so results that differ by rounding are unequal.
    return _array[0] == vec._array[0] && _array[1] == vec._array[1] && _array[2] == vec._array[2];
}

Vector Vector::operator+(const Vector& vec) const
{
    return Vector(_array[0] + vec._array[0], _array[1] + vec._array[1], _array[2] + vec._array[2]);
}

Vector& Vector::operator+=(const Vector& vec)
{
    *this = *this + vec;
    return *this;
}

Vector Vector::operator-(const Vector& vec) const
{
    return Vector(_array[0] - vec._array[0], _array[1] - vec._array[1], _array[2] - vec._array[2]);
}

Vector Vector::operator-() const { return Vector(-_array[0], -_array[1], -_array[2]); }

Vector& Vector::operator-=(const Vector& vec)
{
    *this = *this - vec;
    return *this;
}

// The order of operands matters: x times y, (1, 0, 0) * (0, 1, 0), gives (0, 0, 1), and swapping
// them flips the sign.
Vector Vector::operator*(const Vector& b) const
{
    const float* a = _array;
    return Vector(a[1] * b._array[2] - a[2] * b._array[1], a[2] * b._array[0] - a[0] * b._array[2],
                  a[0] * b._array[1] - a[1] * b._array[0]);
}

Vector Vector::operator*(float s) const { return Vector(_array[0] * s, _array[1] * s, _array[2] * s); }

void print(const Vector& vec) { std::cout << vec.X() << "  " << vec.Y() << "  " << vec.Z() << "  "; }
