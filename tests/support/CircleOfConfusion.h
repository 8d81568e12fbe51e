#ifndef CORVALE_TESTS_SUPPORT_CIRCLEOFCONFUSION_H
#define CORVALE_TESTS_SUPPORT_CIRCLEOFCONFUSION_H

#include "LensValues.h"

// The circle of confusion that the scene pass (shader/firstshader.frag)
// stores for every pixel: the thin-lens blur diameter on the sensor,
// D f (z - zf) / (z (zf - f)), scaled to pixels and capped at maxCoC;
// negative in front of the focus plane, so that it also orders pixels front
// to back. The shader computes the same, value for value.
//
// For every lens value it is finite and keeps the depth order. Where the
// formula leaves the lens it takes its limit from the side of real lenses:
//  - maxCoC <= 0: no blur;
//  - focalLen <= 0: no blur (the blur vanishes as f falls to 0);
//  - focalLen >= Zfocus: everything off the focus plane blurred to the cap,
//    negative in front of it (the blur grows without bound as f nears zf).
class CircleOfConfusion {
public:
    explicit CircleOfConfusion(const LensValues& lens) : m_lens(lens) {}

    // Signed diameter at the depth (> 0) as a share of maxCoC, in [-1, 1].
    float relative(float depth) const;
    // Signed diameter in pixels, in [-maxCoC, maxCoC]; 0 when maxCoC <= 0.
    float diameter(float depth) const;
    // As the scene pass writes it: relative() mapped from [-1, 1] to [0, 1].
    float encoded(float depth) const { return relative(depth) * 0.5f + 0.5f; }

private:
    LensValues m_lens;
};

#endif
