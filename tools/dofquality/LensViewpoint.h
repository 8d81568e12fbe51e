#ifndef CORVALE_TOOLS_DOFQUALITY_LENSVIEWPOINT_H
#define CORVALE_TOOLS_DOFQUALITY_LENSVIEWPOINT_H

#include "ProjMatrix.h"
#include "SceneViewHook.h"
#include "ViewMatrix.h"

// The scene pass seen from a point (dx, dy) of the lens, in eye space: the
// eye moves by (dx, dy) in the lens plane and the projection is sheared so
// that the focus plane keeps its pixels; the eye-space light moves the other
// way, so that it stays where it is in the world. (0, 0) is the frame's
// pinhole view.
//
// Through a perspective frustum a point at depth z then moves on the near
// plane by d * n * (1/Zfocus - 1/z); through a parallel projection it moves
// by d * (z / Zfocus - 1) in eye-space units, the blur of a lens in front of
// a telecentric camera.
//
// A pixel offset (jx, jy) moves the whole image by that part of a pixel, so
// that views spread over the pixel's square average to an anti-aliased image.
class LensViewpoint : public SceneViewHook {
public:
    // The frame's perspective: vertical field of view in degrees, near and
    // far plane.
    static constexpr float kFieldOfView = 70;
    static constexpr float kNear = 1;
    static constexpr float kFar = 150;

    struct Optics {
        bool perspective;  // false: the parallel projection of the frame
        int width;         // of the image, in pixels
        int height;
        float focusDistance;
    };

    // Keeps the frame's matrices as they stand in projm and viewm.
    void capture(const Optics& optics);
    void setLensSample(float dx, float dy);
    // Offset of the image in pixels, each within [-0.5, 0.5]; (0, 0): the
    // frame's own pixel centres.
    void setPixelOffset(float jx, float jy);
    // The plane that stays sharp, for lens values changed after capture().
    void setFocusDistance(float focusDistance) { m_optics.focusDistance = focusDistance; }

    void loadView() override;
    void moveLight(float* position) const override;

private:
    void shearFrustum();
    void shearParallel();
    void shiftPixels();

    ProjMatrix m_projection{0};
    ViewMatrix m_view{0};
    Optics m_optics{true, 1, 1, 1};
    float m_dx = 0;
    float m_dy = 0;
    float m_jx = 0;
    float m_jy = 0;
};

#endif
