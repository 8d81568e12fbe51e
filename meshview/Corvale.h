#ifndef CORVALE_MESHVIEW_CORVALE_H
#define CORVALE_MESHVIEW_CORVALE_H

// The engine facade: forwards the shell's start-up, frame and resize calls to
// the program's file-level scene.
class Corvale {
public:
    Corvale() {}

    // prepare(), init(), and setScreen(800, 600) once init() has succeeded.
    // An exception out of init() counts as a failure: its message, then the
    // failure line.
    bool initialize();
    void render();
    void resize(int w, int h);
};

#endif
