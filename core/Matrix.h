#ifndef CORVALE_CORE_MATRIX_H
#define CORVALE_CORE_MATRIX_H

// 4x4 single-precision matrix in OpenGL's column-major layout (row r, column c
// at index 4*(c-1) + (r-1)), with a save/restore stack of fixed depth.
class Matrix {
public:
    explicit Matrix(int depth);
    Matrix(const Matrix& other);
    Matrix& operator=(const Matrix& other);
    ~Matrix();

    void SetNull();
    void LoadIdentity();
    const float* c_array() const { return _array; }

    void Load(const float* M);
    void Load(float m11, float m21, float m31, float m41, float m12, float m22, float m32, float m42, float m13,
              float m23, float m33, float m43, float m14, float m24, float m34, float m44);

    void Transpose();
    // Affine inverse; unchanged when the upper-left 3x3 determinant is 0.
    void Invert();
    float* VecMult(float* V) const;
    Matrix& RightMult(const float* M);

    void Push();
    void Pop();

    // a * b applies a first, then b: the mathematical product b x a.
    Matrix operator*(const Matrix& mat) const;

protected:
    float _array[16];
    float* _stack;
    int _depth;
    int _top;
};

// One column per line.
void print(const Matrix& mat);
// One row per line.
void print_transposed(const Matrix& mat);

#endif
