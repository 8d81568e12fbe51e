#ifndef CORVALE_DOFDEMO_CORVALE_H
#define CORVALE_DOFDEMO_CORVALE_H

// The engine facade: what the shell asks of the program's one scene.
class Corvale {
public:
    Corvale() {}

    // prepare(), setScreen(1280, 800), init(); logs the outcome.
    bool initialize();
    // Advances the animation by the time since start-up and draws a frame.
    void render();
    void resize(int w, int h);
};

#endif
