#ifndef CORVALE_TOOLS_DOFQUALITY_LENSAPERTURE_H
#define CORVALE_TOOLS_DOFQUALITY_LENSAPERTURE_H

#include "LensValues.h"

#include <vector>

// The lens of the depth-of-field frame as an aperture of pinhole views.
//
// The scene pass computes a thin-lens circle of confusion as a signed
// diameter in pixels:
//     c(z) = Dlens * focalLen * (z - Zfocus) / (z * (Zfocus - focalLen)) * scale.
// Averaging pinhole views taken from every point of a disc of diameter A in
// the lens plane, each frustum sheared so that the plane z = Zfocus keeps its
// pixels, blurs a point at depth z into a disc whose diameter in pixels is
//     C(z) = A * (z - Zfocus) / (z * Zfocus) * H / (2 * tan(fovY / 2))
// (H: image height in pixels; an eye moved by d moves the point on the near
// plane by d * n * (1/Zfocus - 1/z), and the near plane spans 2 * n *
// tan(fovY / 2) over H pixels). Both are (z - Zfocus) / z times a constant, so
// they agree at every depth when
//     A = Dlens * focalLen * scale * Zfocus * 2 * tan(fovY / 2) / (H * (Zfocus - focalLen)).
// A is a diameter, as c is: the views lie within A / 2 of the axis.
class LensAperture {
public:
    struct Point {
        float x, y;
    };

    LensAperture(const LensValues& lens, float fovYDegrees, int imageHeight);

    // Diameter A of the aperture disc, in eye-space units.
    double diameter() const { return m_diameter; }
    // Signed diameter in pixels of the scene pass's circle of confusion,
    // before its cap.
    double sceneCoC(double depth) const;
    // Signed diameter in pixels of the blur that the aperture average gives.
    double averagedCoC(double depth) const;
    // n points over the aperture disc on a golden-angle spiral, each standing
    // for an equal area.
    std::vector<Point> samples(int n) const;

private:
    LensValues m_lens;      // its cap plays no part
    double m_pixelsPerTan;  // H / (2 tan(fovY / 2))
    double m_diameter;
};

#endif
