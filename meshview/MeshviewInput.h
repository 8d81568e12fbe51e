#ifndef CORVALE_MESHVIEW_MESHVIEWINPUT_H
#define CORVALE_MESHVIEW_MESHVIEWINPUT_H

#include "InputHandler.h"

class Corvale;

// The mesh viewer's bindings: its keys only log, joystick buttons 4 and 5
// step z_move, and a resize goes to the scene through the facade.
class MeshviewInput : public InputHandler {
public:
    explicit MeshviewInput(Corvale& app) : m_app(app) {}

    void onKey(SDLKey key) override;
    void onJoyButton(Uint8 button) override;
    void onResize(int width, int height) override;

private:
    Corvale& m_app;
};

#endif
