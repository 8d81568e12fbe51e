#include "FramePacer.h"

FramePacer::Decision FramePacer::Decide(int frameMs, float baseDemoSpeed)
{
    if (frameMs <= 9)
        return {35, baseDemoSpeed + 1.0f};
    if (frameMs <= 14)
        return {30, baseDemoSpeed + 0.6f};
    if (frameMs > 55)
        return {0, baseDemoSpeed - 0.15f};
    return {0, baseDemoSpeed};
}

FramePacer::Decision FramePacer::Step(Uint32 now, float baseDemoSpeed)
{
    const int frameMs = int(now - m_ticks);
    m_ticks = now;
    return Decide(frameMs, baseDemoSpeed);
}
