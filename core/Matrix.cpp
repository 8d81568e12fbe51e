/*
 * Implements the 4x4 matrix on a flat array of 16 floats, with products, an affine inverse and a
 * private save stack. Operations that read and write the same elements build their result in a
 * local array and then Load it, so inputs are not overwritten half-way. Push and Pop copy the
 * current matrix to and from the stack, whose size is fixed at construction.
 */
#include "Matrix.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

const int kElements = 16;

}  // namespace

// A depth of 0 allocates no stack, which turns Push and Pop into no-ops.
Matrix::Matrix(int depth) : _stack(nullptr), _depth(depth), _top(0)
{
    LoadIdentity();
    if (_depth > 0)
        _stack = new float[kElements * _depth];
}

Matrix::Matrix(const Matrix& other) : _stack(nullptr), _depth(other._depth), _top(other._top)
{
    Load(other._array);
    if (_depth > 0) {
        _stack = new float[kElements * _depth];
        // Only the entries below _top have been pushed; the rest are uninitialised and are not
        // read before a Push fills them.
        std::copy(other._stack, other._stack + kElements * _top, _stack);
    }
}

Matrix& Matrix::operator=(const Matrix& other)
{
    if (this != &other) {
        // The copy is finished before anything here changes, so a failed allocation leaves this
        // matrix intact; the old stack goes with the copy.
        Matrix copy(other);
        std::swap(_array, copy._array);
        std::swap(_stack, copy._stack);
        std::swap(_depth, copy._depth);
        std::swap(_top, copy._top);
    }
    return *this;
}

Matrix::~Matrix()
{
    if (_depth > 0 && _stack != nullptr)
        delete[] _stack;
}

void Matrix::SetNull() { std::fill(_array, _array + kElements, 0.0f); }

void Matrix::LoadIdentity()
{
    SetNull();
    _array[0] = _array[5] = _array[10] = _array[15] = 1.0f;
}

void Matrix::Load(const float* M) { std::copy(M, M + kElements, _array); }

void Matrix::Load(float m11, float m21, float m31, float m41, float m12, float m22, float m32, float m42, float m13,
                  float m23, float m33, float m43, float m14, float m24, float m34, float m44)
{
    const float values[kElements] = {m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44};
    Load(values);
}

void Matrix::Transpose()
{
    std::swap(_array[1], _array[4]);
    std::swap(_array[2], _array[8]);
    std::swap(_array[3], _array[12]);
    std::swap(_array[6], _array[9]);
    std::swap(_array[7], _array[13]);
    std::swap(_array[11], _array[14]);
}

void Matrix::Invert()
{
    const float* m = _array;
    const float det =
        m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) + m[2] * (m[4] * m[9] - m[5] * m[8]);
    if (det == 0.0f)
        return;

    const float inv = 1.0f / det;
    float r[kElements];
    // The 3x3 part is inverted through its cofactors divided by the determinant. Elements 3, 7, 11
    // and 15 of the source are not read: they are taken as 0, 0, 0, 1, so a projection can't be
    // inverted here.
    r[0] = (m[5] * m[10] - m[6] * m[9]) * inv;
    r[1] = -(m[1] * m[10] - m[2] * m[9]) * inv;
    r[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
    r[4] = -(m[4] * m[10] - m[6] * m[8]) * inv;
    r[5] = (m[0] * m[10] - m[2] * m[8]) * inv;
    r[6] = -(m[0] * m[6] - m[2] * m[4]) * inv;
    r[8] = (m[4] * m[9] - m[5] * m[8]) * inv;
    r[9] = -(m[0] * m[9] - m[1] * m[8]) * inv;
    r[10] = (m[0] * m[5] - m[1] * m[4]) * inv;
    r[3] = r[7] = r[11] = 0.0f;
    r[15] = 1.0f;
    // The new translation is the old one sent through the inverted 3x3 part and negated. With x
    // scaled by 2 and moved by 6, r[0] is 0.5 and r[12] is -3, so 1 maps to 8 and back to 1.
    r[12] = -(m[12] * r[0] + m[13] * r[4] + m[14] * r[8]);
    r[13] = -(m[12] * r[1] + m[13] * r[5] + m[14] * r[9]);
    r[14] = -(m[12] * r[2] + m[13] * r[6] + m[14] * r[10]);
    Load(r);
}

float* Matrix::VecMult(float* V) const
{
    // V is overwritten row by row, so the sums need a copy of the input.
    const float in[4] = {V[0], V[1], V[2], V[3]};
    for (int row = 0; row < 4; ++row) {
        float sum = 0.0f;
        for (int col = 0; col < 4; ++col)
            sum += _array[4 * col + row] * in[col];
        V[row] = sum;
    }
    return V;
}

Matrix& Matrix::RightMult(const float* M)
{
    // Computes current x M, so M acts on a vector before what was already there;
    // a.RightMult(b.c_array()) gives the elements of b * a.
    float result[kElements] = {};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                result[4 * col + row] += _array[4 * k + row] * M[4 * col + k];
    Load(result);
    return *this;
}

void Matrix::Push()
{
    // A Push on a full stack is dropped, and the Pop paired with it then restores an older entry.
    if (_top < _depth) {
        std::copy(_array, _array + kElements, _stack + kElements * _top);
        ++_top;
    }
}

void Matrix::Pop()
{
    if (_top > 0) {
        --_top;
        Load(_stack + kElements * _top);
    }
}

Matrix Matrix::operator*(const Matrix& mat) const
{
    Matrix product(0);
    product.SetNull();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                product._array[4 * i + j] += _array[4 * i + k] * mat._array[4 * k + j];
    return product;
}

namespace {

// The strides choose the direction: 4 and 1 print elements 0 to 3 on the first line, 1 and 4 print
// elements 0, 4, 8 and 12.
void printLines(const Matrix& mat, int lineStride, int valueStride)
{
    const float* a = mat.c_array();
    for (int line = 0; line < 4; ++line) {
        for (int v = 0; v < 4; ++v)
            std::cout << a[line * lineStride + v * valueStride] << "  ";
        std::cout << std::endl;
    }
}

}  // namespace

void print(const Matrix& mat) { printLines(mat, 4, 1); }

void print_transposed(const Matrix& mat) { printLines(mat, 1, 4); }
