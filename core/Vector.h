#ifndef CORVALE_CORE_VECTOR_H
#define CORVALE_CORE_VECTOR_H

// Three-component single-precision vector: positions, directions and the
// tangent arithmetic of the mesh viewer.
class Vector {
public:
    Vector();
    Vector(float x, float y, float z);
    explicit Vector(const float* vec);

    void SetNull();
    void Load(const float* vec);
    void Load(float x, float y, float z);

    float X() const { return _array[0]; }
    float Y() const { return _array[1]; }
    float Z() const { return _array[2]; }
    void X(float x) { _array[0] = x; }
    void Y(float y) { _array[1] = y; }
    void Z(float z) { _array[2] = z; }
    const float* c_array() const { return _array; }

    float Length() const;
    Vector& Normalize();
    float Dot(const Vector& vec) const;

    bool operator==(const Vector& vec) const;
    Vector operator+(const Vector& vec) const;
    Vector& operator+=(const Vector& vec);
    Vector operator-(const Vector& vec) const;
    Vector operator-() const;
    Vector& operator-=(const Vector& vec);
    Vector operator*(const Vector& vec) const;  // cross product
    Vector operator*(float s) const;

protected:
    float _array[3];
};

// Writes x, y and z, each followed by two spaces, without a line break.
void print(const Vector& vec);

#endif
