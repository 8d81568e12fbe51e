#ifndef CORVALE_MESHVIEW_VIEWER_ELAPSEDMS_H
#define CORVALE_MESHVIEW_VIEWER_ELAPSEDMS_H

#include <chrono>

// Whole milliseconds on the steady clock since start, for the viewer's
// timing lines.
inline long ElapsedMs(std::chrono::steady_clock::time_point start)
{
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

#endif
