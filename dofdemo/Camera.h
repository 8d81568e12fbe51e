#ifndef CORVALE_DOFDEMO_CAMERA_H
#define CORVALE_DOFDEMO_CAMERA_H

#include "Vector.h"

#include <GL/glew.h>

// First-person camera: a position, three angles in degrees and the viewing
// direction derived from pitch and yaw. Render() applies it to viewm.
class Camera {
public:
    Camera();

    void Move(Vector Direction);
    void RotateX(GLfloat Angle);
    void RotateY(GLfloat Angle);
    // A positive distance moves against the viewing direction.
    void MoveForwards(GLfloat Distance);
    void StrafeRight(GLfloat Distance);
    void Render();

    const Vector& GetPosition() const { return Position; }
    const Vector& GetViewDirection() const { return ViewDir; }
    GLfloat GetRotatedX() const { return RotatedX; }
    GLfloat GetRotatedY() const { return RotatedY; }

private:
    void GetViewDir();

    Vector Position;
    Vector ViewDir;
    bool ViewDirChanged;
    GLfloat RotatedX;
    GLfloat RotatedY;
    GLfloat RotatedZ;
};

#endif
