#include "FramePacer.h"

namespace {
// Frames up to these lengths are slept up to the nominal frame.
const int kVeryShortFrameMs = 9;
const int kShortFrameMs = 14;
}  // namespace

FramePacer::Decision FramePacer::Decide(int frameMs, float baseDemoSpeed)
{
    if (frameMs <= kVeryShortFrameMs)
        return {Uint32(kNominalFrameMs - kVeryShortFrameMs), baseDemoSpeed + 1.0f};
    if (frameMs <= kShortFrameMs)
        return {Uint32(kNominalFrameMs - kShortFrameMs), baseDemoSpeed + 0.6f};
    return {0, baseDemoSpeed};
}

FramePacer::Decision FramePacer::Step(Uint32 now, float baseDemoSpeed)
{
    const int frameMs = int(now - m_ticks);
    m_ticks = now;
    return Decide(frameMs, baseDemoSpeed);
}
