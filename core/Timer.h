#ifndef CORVALE_CORE_TIMER_H
#define CORVALE_CORE_TIMER_H

#include <SDL.h>

// Interval timer in whole milliseconds over the SDL tick counter. All
// arithmetic is unsigned 32-bit, so intervals survive the counter's wrap.
class Timer {
public:
    Timer();

    void Reset();
    void Stop();
    Uint32 GetInterval();

protected:
    Uint32 _current;
    Uint32 _last;
    Uint32 _interval;
};

#endif
