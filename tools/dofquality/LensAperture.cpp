/*
 * Solves for the aperture diameter once, in the constructor, so that averagedCoC() equals
 * sceneCoC() at every depth; samples() then spreads eye offsets over that disc. Both blur
 * functions divide by depth, which must not be zero.
 */
#include "LensAperture.h"

#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;
const double kGoldenAngle = kPi * (3.0 - std::sqrt(5.0));
}  // namespace

LensAperture::LensAperture(const LensValues& lens, float fovYDegrees, int imageHeight)
    : m_lens(lens), m_pixelsPerTan(imageHeight / (2.0 * std::tan(fovYDegrees * kPi / 360.0)))
{
    m_diameter = double(lens.Dlens) * lens.focalLen * lens.scale * lens.Zfocus
                 / (m_pixelsPerTan * (double(lens.Zfocus) - lens.focalLen));
}

double LensAperture::sceneCoC(double depth) const
{
    const LensValues& l = m_lens;
    return double(l.Dlens) * l.focalLen * (depth - l.Zfocus) / (depth * (double(l.Zfocus) - l.focalLen)) * l.scale;
}

double LensAperture::averagedCoC(double depth) const
{
    return m_diameter * (depth - m_lens.Zfocus) / (depth * m_lens.Zfocus) * m_pixelsPerTan;
}

std::vector<LensAperture::Point> LensAperture::samples(int n) const
{
    std::vector<Point> points;
    points.reserve(std::size_t(n));
    const double radius = m_diameter / 2;
    for (int k = 0; k < n; ++k) {
        // The square root makes area, not radius, grow evenly with k: for n = 4 the radii are
        // 0.35, 0.61, 0.79 and 0.94 of the disc's.
        const double r = radius * std::sqrt((k + 0.5) / n);
        const double a = k * kGoldenAngle;
        points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
    }
    return points;
}
