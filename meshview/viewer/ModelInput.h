#ifndef CORVALE_MESHVIEW_VIEWER_MODELINPUT_H
#define CORVALE_MESHVIEW_VIEWER_MODELINPUT_H

#include "InputHandler.h"

#include <functional>
#include <utility>

class ModelScene;

// The model viewer's bindings: left drag orbits, right drag and the wheel
// zoom, middle drag pans, w toggles wireframe, r resets the view. Anything
// that changes the picture asks for one new frame; so does letting go of a
// drag, whose frames may have shown a coarse preview.
class ModelInput : public InputHandler {
public:
    static constexpr float kWheelStep = 1.15f;     // distance factor per wheel notch
    static constexpr float kZoomPerPixel = 0.01f;  // right drag: factor e^(0.01 dy)

    // resizeWindow, when given, resizes the window's surface before the
    // scene takes the new size.
    using ResizeWindow = std::function<void(int width, int height)>;
    explicit ModelInput(ModelScene& scene, ResizeWindow resizeWindow = nullptr)
        : m_scene(scene), m_resizeWindow(std::move(resizeWindow))
    {}

    void onKey(SDLKey key) override;
    void onJoyButton(Uint8) override {}
    void onResize(int width, int height) override;
    void onMouseButton(Uint8 button, bool pressed) override;
    void onMouseMotion(int dx, int dy, Uint8 buttons) override;
    void onExpose() override { m_redraw = true; }
    // The left button drags the view: a line on every drag is noise.
    bool reportsLeftMouse() const override { return false; }

    // Whether a new frame is due; clears the request.
    bool takeRedraw();
    // Whether a mouse button that drags the view is held.
    bool moving() const { return m_held != 0; }

private:
    ModelScene& m_scene;
    ResizeWindow m_resizeWindow;
    bool m_redraw = true;
    Uint8 m_held = 0;  // SDL_BUTTON masks of the left, middle and right buttons
};

#endif
