/*
 * Opens the window before starting the scene in it, and attaches the renderer only once init has
 * succeeded.
 */
#include "DofSession.h"

#include "Scene.h"

#include <stdexcept>

DofSession::DofSession() : m_window(kWidth, kHeight), m_scene(std::make_unique<Scene>())
{
    m_scene->prepare();
    m_scene->setScreen(kWidth, kHeight);
    if (!m_scene->init())
        throw std::runtime_error("DofSession: the scene did not start");
    m_renderer = std::make_unique<DofRenderer>(*m_scene);
}

// Members are destroyed in reverse order, so the renderer unhooks itself while the scene still
// exists.
DofSession::~DofSession() = default;
