/*
 * Counts frames against the clock: AddFrame returns the time since the previous call and, once a
 * period has run out, prints a rate and starts a new count.
 */
#include "FrameTimer.h"

#include "Clock.h"

#include <cstdio>

FrameTimer::FrameTimer(Uint32 seconds) : Timer()
{
    Reset();
    _max_printerval = seconds;
}

void FrameTimer::Reset()
{
    Timer::Reset();
    _nframes = 0;
    _printerval = 0;
}

Uint32 FrameTimer::AddFrame()
{
    _current = Clock::Ticks();
    ++_nframes;
    const Uint32 period = _max_printerval * 1000u;
    // A period of 0 turns the report off; unsigned subtraction stays right when the tick count
    // wraps.
    if (_max_printerval != 0 && _nframes != 0 && Uint32(_current - _printerval) > period) {
        std::printf("Frametimer: %u frames in %d seconds = %.1f FPS\n", unsigned(_nframes), int(_max_printerval),
                    double(_nframes) / double(_max_printerval));
        std::fflush(stdout);
        _nframes = 0;
        _printerval = _current;
    }
    _interval = _current - _last;
    _last = _current;
    return _interval;
}
