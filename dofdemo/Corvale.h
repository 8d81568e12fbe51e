#ifndef CORVALE_DOFDEMO_CORVALE_H
#define CORVALE_DOFDEMO_CORVALE_H

#include "SceneClock.h"

// The engine facade: what the shell asks of the program's one scene.
class Corvale {
public:
    Corvale() {}

    // prepare(), setScreen(1280, 800), init(); logs the outcome.
    bool initialize();
    // Advances the animation by the scene's time since start-up (see
    // SceneClock) and draws a frame.
    void render();
    void resize(int w, int h);

private:
    SceneClock m_clock;
};

#endif
