#ifndef CORVALE_MESHVIEW_VIEWER_ORBITCAMERA_H
#define CORVALE_MESHVIEW_VIEWER_ORBITCAMERA_H

#include "BoundingSphere.h"
#include "ProjMatrix.h"
#include "UpAxis.h"
#include "ViewMatrix.h"

// The model viewer's view of one model: a perspective camera that looks at
// the model's bounding sphere and turns around its centre like a turntable.
// The model's up axis points up on screen; yaw turns the model around it,
// pitch tips it towards or away from the viewer, so the up axis never leaves
// the screen's vertical plane (no roll). A pan shifts the picture in the
// screen plane, a zoom moves the camera along its line of sight. Inputs are
// in window pixels, y growing downwards as the mouse reports it.
class OrbitCamera {
public:
    static constexpr float kFovY = 45.0f;            // degrees
    static constexpr float kDegreesPerPixel = 0.4f;  // orbit speed
    static constexpr float kMaxPitch = 90.0f;
    // The framed view is seen from a little to the right and above, so a
    // box shows three faces and a flat model its surface, not its edge.
    static constexpr float kStartYaw = -30.0f;
    static constexpr float kStartPitch = 20.0f;

    OrbitCamera();

    // Which model axis points up; the next Frame or Reset uses it.
    void SetUpAxis(const UpAxis& up) { m_up = up; }
    const UpAxis& Up() const { return m_up; }
    // The view that the next Frame or Reset starts from, relative to the
    // three-quarter start angles: the eye turned by azimuth degrees around
    // the up axis (positive: to the right), raised by elevation degrees
    // (pitch stops at straight above and below), and the picture magnified
    // by zoom (within the distance limits of Zoom).
    void SetStartView(float azimuthDegrees, float elevationDegrees, float zoom);

    // Looks at the sphere's centre at the start angles from the distance at
    // which the whole sphere fits a view of this aspect (width / height)
    // with a small margin, and remembers it as the view that Reset returns to.
    void Frame(const BoundingSphere& sphere, float aspect);
    // The framed view again, fitted to the given aspect.
    void Reset(float aspect);

    // A drag of (dx, dy) pixels: right turns the model's front to the right,
    // down tips it downwards. Pitch stops at straight above and below.
    void Orbit(float dx, float dy);
    // Multiplies the distance to the centre, within 0.001 and 10000 radii.
    void Zoom(float factor);
    // Moves the picture with the pointer: a point at the centre's depth
    // follows a drag of (dx, dy) pixels in a viewport this many pixels high.
    void Pan(float dx, float dy, int viewportHeight);

    // Loads the model-view matrix: model coordinates to eye coordinates.
    // It is a rotation plus a translation, so its upper 3x3 also turns
    // normals into eye space.
    void LoadModelView(ViewMatrix& modelview) const;
    // Loads the projection for a viewport of this aspect, with near and far
    // planes around the sphere.
    void LoadProjection(ProjMatrix& projection, float aspect) const;

    float Yaw() const { return m_yaw; }
    float Pitch() const { return m_pitch; }
    float Distance() const { return m_distance; }
    float Near() const;
    float Far() const;

private:
    static float FittingDistance(float radius, float aspect);

    BoundingSphere m_sphere;
    UpAxis m_up;
    float m_startYaw = kStartYaw;
    float m_startPitch = kStartPitch;
    float m_startZoom = 1.0f;
    float m_yaw;
    float m_pitch;
    float m_distance;
    float m_panX;  // eye-space shift of the centre
    float m_panY;
};

#endif
