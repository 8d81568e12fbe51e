#ifndef CORVALE_DOFDEMO_DOFCONTROLS_H
#define CORVALE_DOFDEMO_DOFCONTROLS_H

#include "InputHandler.h"

#include <functional>

// The demo's key bindings and the per-frame changes they switch on: a view
// offset and the three lens values, stepped by 0.1 each frame while their
// toggle is on, plus projection, wireframe and the base demo speed.
class DofControls : public InputHandler {
public:
    using ResizeAction = std::function<void(int, int)>;

    explicit DofControls(ResizeAction onResize = nullptr);

    // Writes the key's line and flips its toggle; unbound keys do nothing.
    void onKey(SDLKey key) override;
    // Buttons 4 and 5 only log, which the event drain has done.
    void onJoyButton(Uint8 button) override;
    void onResize(int width, int height) override;

    // Steps the values whose toggles are on (once per drawn frame).
    void stepValues();
    // stepValues(), then the scene calls of the frame.
    template <class SteeredScene>
    void updateFrame(SteeredScene& scene);

    bool keyx = false, keyy = false, keyz = false;
    bool keyl = false, keyf = false, keym = false;
    bool direction = false;
    bool projection = false;
    bool wireframe = false;
    float mx = 0, my = 0, mz = 0;
    float newFocalLength = 7.0f;
    float newZFocus = 9.0f;
    float newMaxCoC = 10.0f;
    float newDemoSpeed = 1.0f;

private:
    float step() const { return direction ? 0.1f : -0.1f; }
    // Adds s and stops at the lens bounds 0.5 and 15.
    static void stepBounded(float& value, float s);

    ResizeAction m_onResize;
};

template <class SteeredScene>
void DofControls::updateFrame(SteeredScene& scene)
{
    stepValues();
    if (projection)
        scene.changeProjection(false, true);
    else
        scene.changeProjection(true, false);
    scene.toWireframe(wireframe);
    if (keyx || keyy || keyz)
        scene.changeView(mx, my, mz);
    if (keyl || keyf || keym) {
        scene.changeView(mx, my, mz);
        scene.changeLensSettings(newFocalLength, newZFocus, newMaxCoC);
    }
}

#endif
