/*
 * Measures the ticks from the last Reset to the latest Stop, which may repeat.
 */
#include "Timer.h"

#include "Clock.h"

Timer::Timer() { Reset(); }

void Timer::Reset()
{
    _interval = 0;
    _current = _last = Clock::Ticks();
}

void Timer::Stop()
{
    _last = Clock::Ticks();
    _interval = _last - _current;
}

Uint32 Timer::GetInterval() { return _interval; }
