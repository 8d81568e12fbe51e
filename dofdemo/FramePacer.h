#ifndef CORVALE_DOFDEMO_FRAMEPACER_H
#define CORVALE_DOFDEMO_FRAMEPACER_H

#include <SDL.h>

// Holds the frame rate down by sleeping after short frames, so that a short
// frame and its sleep come to about one nominal frame, and turns the measured
// frame time into the demo speed: faster frames run the timeline over more
// frames. A frame longer than the nominal one leaves the speed as it is: the
// scene's time advances by at most a nominal frame per frame (SceneClock), so
// to the timeline such a frame is a nominal one.
class FramePacer {
public:
    // The frame the pacer holds the demo to, in milliseconds.
    static const int kNominalFrameMs = 44;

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
