/*
 * Plays the script as independent tests on the frame number, run in order, so where windows
 * overlap the later write to lightSpeed wins. Values holds references, so the copy still changes
 * the caller's numbers.
 */
#include "DemoTimeline.h"

#include "ViewMatrix.h"

namespace {
// True when lo * s < n < hi * s.
bool within(const DemoTimeline::Frame& f, float lo, float hi) { return lo * f.speed < f.n && f.n < hi * f.speed; }
bool before(const DemoTimeline::Frame& f, float hi) { return f.n < hi * f.speed; }
}  // namespace

void DemoTimeline::Apply(const Frame& f, ViewMatrix& base, Values v)
{
    const float viewStep = f.cam / f.animRad;
    if (f.camMove && before(f, 90))
        base.Translate(0, viewStep * 0.2f, 0);
    if (f.camMove && before(f, 180)) {
        base.Translate(0, 0, viewStep * 0.2f);
        v.lightSpeed = 1;
    }
    // The rule above has just set 1, so this gives 0.9 in each of these frames.
    if (f.camMove && within(f, 140, 180))
        v.lightSpeed -= 0.1f;
    // At speed 2 this covers frames 401 to 595.
    if (within(f, 200, 298)) {
        v.zFocus -= 0.1f;
        v.lightSpeed = 0;
    }
    if (within(f, 290, 316)) {
        v.focalLen -= 0.1f;
        v.lightSpeed = 0;
    }
    if (f.camMove && within(f, 320, 365))
        base.Translate(0, 0, viewStep * 0.02f);
    if (within(f, 370, 397))
        v.zFocus -= 0.1f;
    if (within(f, 400, 480))
        v.focalLen -= 0.02f;
    if (f.n > 500 * f.speed)
        v.lightSpeed = 0.5f;
}
