/*
 * Turns input events into changes of the scene's camera and drawing options, and notes what the
 * event loop has to act on: a redraw flag, a queue of model steps and the held buttons. takeRedraw
 * and takeStep hand these requests out and clear them. Several changes between two calls thus
 * share one frame, while each step is kept.
 */
#include "ModelInput.h"

#include "ModelScene.h"

#include <cmath>
#include <iostream>

const char* ModelInput::Controls()
{
    return "Controls:\n"
           "  left drag            turn the model around its centre and its up axis\n"
           "  right drag, wheel    zoom (drag down or wheel towards you: farther)\n"
           "  middle drag          move the picture with the pointer\n"
           "  w                    wireframe on and off\n"
           "  r                    back to the framed view\n"
           "  + and - (or keypad)  larger and smaller points of a point cloud\n"
           "  Right, Left          next and previous model\n"
           "  h                    these controls\n"
           "  Escape, q            quit\n";
}

bool ModelInput::AsksToStep(const SDL_Event& event)
{
    return event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_RIGHT || event.key.keysym.sym == SDLK_LEFT);
}

void ModelInput::onKey(SDLKey key)
{
    switch (key) {
    case SDLK_w:
        std::cout << "Main: w pressed: wireframe " << (m_scene->toggleWireframe() ? "on" : "off") << std::endl;
        break;
    case SDLK_r:
        m_scene->resetView();
        std::cout << "Main: r pressed: view reset" << std::endl;
        break;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // + on keyboards where it shares the = key
    case SDLK_KP_PLUS:
        changePointSize(1, "+");
        return;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        changePointSize(-1, "-");
        return;
    case SDLK_h:
        std::cout << Controls() << std::flush;
        return;
    // Stepping leaves the redraw flag alone: the picture stays the same until setScene brings the
    // other model and raises the flag.
    case SDLK_RIGHT:
        m_steps.push_back(1);
        return;
    case SDLK_LEFT:
        m_steps.push_back(-1);
        return;
    default:
        return;
    }
    m_redraw = true;
}

void ModelInput::changePointSize(int steps, const char* key)
{
    if (!m_scene->drawsPoints()) {
        std::cout << "Main: " << key << " pressed: this model has faces; + and - size the points of point clouds"
                  << std::endl;
        return;
    }
    std::cout << "Main: " << key << " pressed: point size " << m_scene->changePointSize(steps) << " px" << std::endl;
    m_redraw = true;
}

int ModelInput::takeStep()
{
    if (m_steps.empty())
        return 0;
    const int step = m_steps.front();
    m_steps.pop_front();
    return step;
}

void ModelInput::setScene(ModelScene& scene)
{
    m_scene = &scene;
    m_redraw = true;
}

void ModelInput::onResize(int width, int height)
{
    if (m_resizeWindow)
        m_resizeWindow(width, height);
    m_scene->onResize(width, height);
    m_redraw = true;
}

void ModelInput::onMouseButton(Uint8 button, bool pressed)
{
    if (button == SDL_BUTTON_LEFT || button == SDL_BUTTON_MIDDLE || button == SDL_BUTTON_RIGHT) {
        // The grab follows the change between no button and some button. With left held, pressing
        // and releasing right calls nothing; releasing left as well ends the grab.
        const bool wasHeld = m_held != 0;
        if (pressed) {
            m_held |= SDL_BUTTON(button);
        } else {
            m_held &= Uint8(~SDL_BUTTON(button));
            m_redraw = true;
        }
        if (m_grabPointer && wasHeld != (m_held != 0))
            m_grabPointer(m_held != 0);
        return;
    }
    // SDL reports a wheel notch as a press and a release, so acting on the press alone counts it
    // once.
    if (!pressed)
        return;
    // The two factors are reciprocal, so a notch one way undoes a notch the other way.
    if (button == SDL_BUTTON_WHEELUP)
        m_scene->camera().Zoom(1.0f / kWheelStep);
    else if (button == SDL_BUTTON_WHEELDOWN)
        m_scene->camera().Zoom(kWheelStep);
    else
        return;
    m_redraw = true;
}

void ModelInput::onMouseMotion(int dx, int dy, Uint8 buttons)
{
    // With several buttons held, one action wins: left before right before middle. The zoom factor
    // is exponential so that moves add up: 10 pixels down give e^0.1, 10 up give e^-0.1, and their
    // product is 1.
    OrbitCamera& camera = m_scene->camera();
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT))
        camera.Orbit(float(dx), float(dy));
    else if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
        camera.Zoom(std::exp(kZoomPerPixel * float(dy)));
    else if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        camera.Pan(float(dx), float(dy), m_scene->height());
    else
        return;
    m_redraw = true;
}

bool ModelInput::takeRedraw()
{
    const bool due = m_redraw;
    m_redraw = false;
    return due;
}
