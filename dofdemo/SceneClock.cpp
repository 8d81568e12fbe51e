#include "SceneClock.h"

#include "FramePacer.h"

#include <algorithm>

float SceneClock::Advance(Uint32 now)
{
    // Unsigned, so that a read across the counter's wrap-around measures the
    // time that passed.
    const Uint32 passed = now - m_ticks;
    m_ticks = now;
    m_sceneMs += std::min(passed, Uint32(FramePacer::kNominalFrameMs));
    return float(m_sceneMs / 100000.0);
}
