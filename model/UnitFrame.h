#ifndef CORVALE_MODEL_UNITFRAME_H
#define CORVALE_MODEL_UNITFRAME_H

#include "Model.h"

#include <cstddef>
#include <vector>

// Where a model sits in its own coordinates: the centre of its bounding box
// and the distance from there to its farthest point. Fit moves the model's
// positions into a unit-sized frame around that centre, computed in double,
// so that a viewer can work in ordinary numbers whatever the model's scale:
// a model of 1e30 or of 1e-30 units, or one lying millions of units from the
// origin, keeps all of its precision.
class UnitFrame {
public:
    // Positions packed as x y z, rewritten in place as (p - centre) / radius.
    // A point with a NaN coordinate stays NaN and plays no part in the frame.
    // Throws std::runtime_error naming the first vertex with an infinite
    // coordinate: such a model has no finite extent to frame; and when there
    // are points but none of them is a number.
    static UnitFrame Fit(std::vector<float>& positions);
    // The same for a model whose positions are relative to its origin: the
    // centre is given in the model's own coordinates, and the origin is
    // zero afterwards.
    static UnitFrame Fit(Model& model);

    // Throws std::runtime_error naming the first vertex with an infinite
    // coordinate.
    static void RefuseInfinite(const std::vector<float>& positions);

    // The frame in the model's own coordinates. Without any point the centre
    // is the origin; when every point is the same one, or there is none, the
    // radius is 1, so that the model is only moved.
    const double* Centre() const { return m_centre; }
    double Radius() const { return m_radius; }

private:
    double m_centre[3] = {0.0, 0.0, 0.0};
    double m_radius = 1.0;
};

#endif
