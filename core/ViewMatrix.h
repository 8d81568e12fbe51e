#ifndef CORVALE_CORE_VIEWMATRIX_H
#define CORVALE_CORE_VIEWMATRIX_H

#include "Matrix.h"

// Model-view builders. Rotate post-multiplies; Translate adds to the
// translation column, so it acts in the frame the matrix maps into.
class ViewMatrix : public Matrix {
public:
    explicit ViewMatrix(int depth) : Matrix(depth) {}

    void Translate(float x, float y, float z);
    void Rotate(float angle, float x, float y, float z);
    void Scale(float x, float y, float z);
};

#endif
