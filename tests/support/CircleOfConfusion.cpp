#include "CircleOfConfusion.h"

#include <algorithm>

float CircleOfConfusion::relative(float depth) const
{
    const LensValues& l = m_lens;
    // Written so that NaN lens values give no blur as well.
    if (!(l.maxCoC > 0) || !(l.focalLen > 0))
        return 0;
    if (l.focalLen >= l.Zfocus)
        return depth > l.Zfocus ? 1.0f : depth < l.Zfocus ? -1.0f : 0.0f;
    // The factor that does not depend on the depth kept apart, as in the shader.
    const float pixels = l.Dlens * l.focalLen * l.scale / (l.Zfocus - l.focalLen) * (1.0f - l.Zfocus / depth);
    return std::clamp(pixels / l.maxCoC, -1.0f, 1.0f);
}

float CircleOfConfusion::diameter(float depth) const
{
    return m_lens.maxCoC > 0 ? relative(depth) * m_lens.maxCoC : 0.0f;
}
