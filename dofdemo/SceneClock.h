#ifndef CORVALE_DOFDEMO_SCENECLOCK_H
#define CORVALE_DOFDEMO_SCENECLOCK_H

#include <SDL.h>

// The time since start-up that the demo hands its scene every frame. It
// follows the tick counter, but advances by at most the pacer's nominal
// frame per frame, the first frame included. The timeline counts frames and
// its view steps grow with the sum of these times, so with the ticks alone a
// machine with longer frames (or a longer start-up) would fly the camera
// farther in the same frames, off the board on a slow one; this way every
// machine at or below the pacer's rhythm flies the same path, and a faster
// one the path its own frames give.
class SceneClock {
public:
    // The scene's time for a frame that starts at the tick `now`, in
    // milliseconds divided by 100000, as the scene takes it.
    float Advance(Uint32 now);

private:
    Uint32 m_ticks = 0;
    Uint32 m_sceneMs = 0;
};

#endif
