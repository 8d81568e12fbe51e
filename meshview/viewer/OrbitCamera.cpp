#include "OrbitCamera.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.141592653589793;
// Close and far enough that every zoom factor the options take (0.001 to
// 1000) reaches the distance it asks for from the framed view of any
// aspect from portrait 3:4 on.
const float kMinDistanceRadii = 0.001f;
const float kMaxDistanceRadii = 10000.0f;
// Near and far planes sit a little outside the sphere, so that depth
// rounding never clips its front or back.
const float kDepthMargin = 1.01f;
// Closest the near plane may come, as a share of the distance, when the
// camera is inside the sphere; keeps depth resolution usable.
const float kMinNearShare = 0.01f;
// The framed sphere leaves this share of the narrower side free around it.
const double kFrameMargin = 0.1;

double radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

OrbitCamera::OrbitCamera() : m_yaw(0.0f), m_pitch(0.0f), m_distance(1.0f), m_panX(0.0f), m_panY(0.0f) {}

void OrbitCamera::Frame(const BoundingSphere& sphere, float aspect)
{
    m_sphere = sphere;
    Reset(aspect);
}

void OrbitCamera::SetStartView(float azimuthDegrees, float elevationDegrees, float zoom)
{
    // The eye moving right is the model turning left.
    m_startYaw = std::fmod(kStartYaw - azimuthDegrees, 360.0f);
    m_startPitch = std::clamp(kStartPitch + elevationDegrees, -kMaxPitch, kMaxPitch);
    m_startZoom = zoom > 0.0f ? zoom : 1.0f;
}

void OrbitCamera::Reset(float aspect)
{
    m_yaw = m_startYaw;
    m_pitch = m_startPitch;
    m_panX = m_panY = 0.0f;
    m_distance = FittingDistance(m_sphere.Radius(), aspect);
    Zoom(1.0f / m_startZoom);
}

// The sphere fits where its tangent cone from the eye has the half angle of
// the narrower of the two fields of view, less the margin.
float OrbitCamera::FittingDistance(float radius, float aspect)
{
    const double halfY = std::atan((1.0 - kFrameMargin) * std::tan(radians(kFovY) / 2.0));
    const double halfX = std::atan(std::tan(halfY) * (aspect > 0.0f ? aspect : 1.0));
    return float(radius / std::sin(std::min(halfX, halfY)));
}

void OrbitCamera::Orbit(float dx, float dy)
{
    m_yaw = std::fmod(m_yaw + dx * kDegreesPerPixel, 360.0f);
    m_pitch = std::clamp(m_pitch + dy * kDegreesPerPixel, -kMaxPitch, kMaxPitch);
}

void OrbitCamera::Zoom(float factor)
{
    const float radius = m_sphere.Radius();
    m_distance = std::clamp(m_distance * factor, kMinDistanceRadii * radius, kMaxDistanceRadii * radius);
}

void OrbitCamera::Pan(float dx, float dy, int viewportHeight)
{
    if (viewportHeight <= 0)
        return;
    // Height of the view at the centre's depth, in eye units, per pixel.
    const float unitsPerPixel = float(2.0 * m_distance * std::tan(radians(kFovY) / 2.0)) / float(viewportHeight);
    m_panX += dx * unitsPerPixel;
    m_panY -= dy * unitsPerPixel;
}

void OrbitCamera::LoadModelView(ViewMatrix& modelview) const
{
    modelview.LoadIdentity();
    modelview.Translate(m_panX, m_panY, -m_distance);
    modelview.Rotate(m_pitch, 1.0f, 0.0f, 0.0f);
    modelview.Rotate(m_yaw, 0.0f, 1.0f, 0.0f);
    float upToY[16];
    m_up.ToYUp(upToY);
    modelview.RightMult(upToY);
    const Vector& c = m_sphere.Centre();
    const float toOrigin[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -c.X(), -c.Y(), -c.Z(), 1};
    modelview.RightMult(toOrigin);
}

float OrbitCamera::Near() const
{
    return std::max(m_distance - kDepthMargin * m_sphere.Radius(), kMinNearShare * m_distance);
}

float OrbitCamera::Far() const { return m_distance + kDepthMargin * m_sphere.Radius(); }

void OrbitCamera::LoadProjection(ProjMatrix& projection, float aspect) const
{
    projection.LoadIdentity();
    projection.Perspective(kFovY, aspect, Near(), Far());
}
