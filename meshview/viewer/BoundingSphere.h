#ifndef CORVALE_MESHVIEW_VIEWER_BOUNDINGSPHERE_H
#define CORVALE_MESHVIEW_VIEWER_BOUNDINGSPHERE_H

#include "Vector.h"

#include <vector>

// A sphere around a point set: the centre of its bounding box and the
// distance from there to the farthest point. Not the smallest enclosing
// sphere, but never more than sqrt(3) times its radius, and found in one
// pass over the points.
class BoundingSphere {
public:
    BoundingSphere();
    BoundingSphere(const Vector& centre, float radius);

    // Positions packed as x y z. Points with a coordinate that is not finite
    // are left out. Without any finite point, or when all points coincide,
    // the radius is 1, so that a view can still be framed around the centre.
    static BoundingSphere Of(const std::vector<float>& positions);

    const Vector& Centre() const { return m_centre; }
    float Radius() const { return m_radius; }

private:
    Vector m_centre;
    float m_radius;
};

#endif
