#ifndef CORVALE_DOFDEMO_FRAMEPACER_H
#define CORVALE_DOFDEMO_FRAMEPACER_H

#include <SDL.h>

// Holds the frame rate down by sleeping after short frames and turns the
// measured frame time into the demo speed: faster frames run the timeline
// over more frames, slow ones over fewer.
class FramePacer {
public:
    struct Decision {
        Uint32 sleepMs;
        float demoSpeed;
    };

    // What to do after a frame that took frameMs (signed: the tick counter
    // may be read across its wrap-around).
    static Decision Decide(int frameMs, float baseDemoSpeed);

    // Measures from the previous call's tick (0 before the first) to now,
    // which it keeps for the next call.
    Decision Step(Uint32 now, float baseDemoSpeed);

private:
    Uint32 m_ticks = 0;
};

#endif
