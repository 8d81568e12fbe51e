#ifndef CORVALE_CORE_CLOCK_H
#define CORVALE_CORE_CLOCK_H

#include <SDL.h>

// The millisecond tick counter that all timing reads. It is SDL_GetTicks()
// unless a test installs its own source to drive time without sleeping.
class Clock {
public:
    using Source = Uint32 (*)();

    static Uint32 Ticks();
    // Installs a tick source; nullptr restores SDL_GetTicks.
    static void SetSource(Source source);
};

#endif
