#ifndef CORVALE_CORE_FRAMETIMER_H
#define CORVALE_CORE_FRAMETIMER_H

#include "Timer.h"

// Frame counter that prints the frame rate once per period.
class FrameTimer : public Timer {
public:
    explicit FrameTimer(Uint32 seconds);

    void Reset();
    // Counts one frame, reports when the period has run out and returns the
    // milliseconds since the previous frame.
    Uint32 AddFrame();

protected:
    unsigned long _nframes;
    Uint32 _printerval;
    Uint32 _max_printerval;
};

#endif
