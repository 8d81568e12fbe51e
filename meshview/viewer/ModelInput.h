#ifndef CORVALE_MESHVIEW_VIEWER_MODELINPUT_H
#define CORVALE_MESHVIEW_VIEWER_MODELINPUT_H

#include "InputHandler.h"

#include <deque>
#include <functional>
#include <utility>

class ModelScene;

// The model viewer's bindings: left drag orbits, right drag and the wheel
// zoom, middle drag pans, w toggles wireframe, r resets the view, + and -
// size the points of a point cloud, h prints the controls, Right and Left
// ask for the next or previous model. Anything that changes the picture asks
// for one new frame; so does letting go of a drag, whose frames may have
// shown a coarse preview. The pointer is grabbed while a button drags.
class ModelInput : public InputHandler {
public:
    static constexpr float kWheelStep = 1.15f;     // distance factor per wheel notch
    static constexpr float kZoomPerPixel = 0.01f;  // right drag: factor e^(0.01 dy)

    // resizeWindow, when given, resizes the window's surface before the
    // scene takes the new size; grabPointer, when given, is called with true
    // when a drag begins and with false when its last button is let go.
    using ResizeWindow = std::function<void(int width, int height)>;
    using GrabPointer = std::function<void(bool grab)>;
    explicit ModelInput(ModelScene& scene, ResizeWindow resizeWindow = nullptr, GrabPointer grabPointer = nullptr)
        : m_scene(&scene), m_resizeWindow(std::move(resizeWindow)), m_grabPointer(std::move(grabPointer))
    {}

    // The keys and buttons, one per line, ended by a line feed.
    static const char* Controls();
    // Whether the event asks for the next or previous model.
    static bool AsksToStep(const SDL_Event& event);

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
    // The steps asked for, oldest first, one at a time: +1 for the next
    // model, -1 for the previous one, 0 when none is left.
    int takeStep();
    bool stepsWaiting() const { return !m_steps.empty(); }
    // The scene to steer from now on (the next model's); asks for a frame.
    void setScene(ModelScene& scene);
    // Whether a mouse button that drags the view is held.
    bool moving() const { return m_held != 0; }

private:
    void changePointSize(int steps, const char* key);

    ModelScene* m_scene;
    ResizeWindow m_resizeWindow;
    GrabPointer m_grabPointer;
    bool m_redraw = true;
    // Every press counts: several may come in while a model loads.
    std::deque<int> m_steps;
    Uint8 m_held = 0;  // SDL_BUTTON masks of the left, middle and right buttons
};

#endif
