/*
 * Routes tick reads through one process-wide function pointer, null at start.
 */
#include "Clock.h"

namespace {
Clock::Source tickSource = nullptr;
}

Uint32 Clock::Ticks() { return tickSource ? tickSource() : SDL_GetTicks(); }

void Clock::SetSource(Source source) { tickSource = source; }
