#include "ModelInput.h"

#include "ModelScene.h"

#include <cmath>
#include <iostream>

void ModelInput::onKey(SDLKey key)
{
    if (key == SDLK_w) {
        const bool on = m_scene.toggleWireframe();
        std::cout << "Main: w pressed: wireframe " << (on ? "on" : "off") << std::endl;
    } else if (key == SDLK_r) {
        m_scene.resetView();
        std::cout << "Main: r pressed: view reset" << std::endl;
    } else {
        return;
    }
    m_redraw = true;
}

void ModelInput::onResize(int width, int height)
{
    if (m_resizeWindow)
        m_resizeWindow(width, height);
    m_scene.onResize(width, height);
    m_redraw = true;
}

void ModelInput::onMouseButton(Uint8 button, bool pressed)
{
    if (button == SDL_BUTTON_LEFT || button == SDL_BUTTON_MIDDLE || button == SDL_BUTTON_RIGHT) {
        if (pressed) {
            m_held |= SDL_BUTTON(button);
        } else {
            m_held &= Uint8(~SDL_BUTTON(button));
            m_redraw = true;
        }
        return;
    }
    if (!pressed)
        return;
    if (button == SDL_BUTTON_WHEELUP)
        m_scene.camera().Zoom(1.0f / kWheelStep);
    else if (button == SDL_BUTTON_WHEELDOWN)
        m_scene.camera().Zoom(kWheelStep);
    else
        return;
    m_redraw = true;
}

void ModelInput::onMouseMotion(int dx, int dy, Uint8 buttons)
{
    OrbitCamera& camera = m_scene.camera();
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT))
        camera.Orbit(float(dx), float(dy));
    else if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT))
        camera.Zoom(std::exp(kZoomPerPixel * float(dy)));
    else if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE))
        camera.Pan(float(dx), float(dy), m_scene.height());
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
