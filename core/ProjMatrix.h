/*
 * Derives from Matrix without adding state: the builders change the inherited elements, so
 * successive calls compound unless LoadIdentity runs in between.
 */
#ifndef CORVALE_CORE_PROJMATRIX_H
#define CORVALE_CORE_PROJMATRIX_H

#include "Matrix.h"

// Projection builders; each multiplies onto the current matrix.
class ProjMatrix : public Matrix {
public:
    explicit ProjMatrix(int depth) : Matrix(depth) {}

    void Frustum(float left, float right, float bottom, float top, float near_val, float far_val);
    void Ortho(float left, float right, float bottom, float top, float near_val, float far_val);
    void Perspective(float fovY, float aspect, float zNear, float zFar);
};

#endif
