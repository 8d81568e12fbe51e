/*
 * Keeps a position and angles in degrees and applies them, negated, to the global viewm. Turning
 * only marks ViewDir as out of date; MoveForwards and StrafeRight recompute it before they use it.
 */
#include "Camera.h"

#include "GlobalMatrices.h"

#include <cmath>

namespace {
const double kDegreesToRadians = 3.141592653589793 / 180.0;
}

Camera::Camera() : Position(0, 0, 0), ViewDir(0, 0, -1), ViewDirChanged(false), RotatedX(0), RotatedY(0), RotatedZ(0) {}

void Camera::Move(Vector Direction) { Position += Direction; }

void Camera::RotateX(GLfloat Angle)
{
    RotatedX += Angle;
    ViewDirChanged = true;
}

void Camera::RotateY(GLfloat Angle)
{
    RotatedY += Angle;
    ViewDirChanged = true;
}

void Camera::GetViewDir()
{
    // Yaw first, in the horizontal plane, then pitch. ViewDirChanged stays
    // set, so every later move recomputes.
    const double yaw = (RotatedY + 90.0) * kDegreesToRadians;
    const double pitch = RotatedX * kDegreesToRadians;
    // With both angles 0 the yaw is 90 degrees, so stepX is about 0 and stepZ is -1, which matches
    // the constructor's (0, 0, -1).
    const double stepX = std::cos(yaw);
    const double stepZ = -std::sin(yaw);
    ViewDir = Vector(float(stepX * std::cos(pitch)), float(std::sin(pitch)), float(stepZ * std::cos(pitch)));
}

void Camera::MoveForwards(GLfloat Distance)
{
    if (ViewDirChanged)
        GetViewDir();
    Position += ViewDir * -Distance;
}

void Camera::StrafeRight(GLfloat Distance)
{
    if (ViewDirChanged)
        GetViewDir();
    // Perpendicular to the view within the horizontal plane: looking along (0, 0, -1), a distance
    // of 2 moves by (2, 0, 0).
    Position += Vector(-Distance * ViewDir.Z(), 0, Distance * ViewDir.X());
}

void Camera::Render()
{
    viewm.Rotate(-RotatedX, 1, 0, 0);
    viewm.Rotate(-RotatedY, 0, 1, 0);
    viewm.Rotate(-RotatedZ, 0, 0, 1);
    viewm.Translate(-Position.X(), -Position.Y(), -Position.Z());
}
