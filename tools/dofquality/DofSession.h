#ifndef CORVALE_TOOLS_DOFQUALITY_DOFSESSION_H
#define CORVALE_TOOLS_DOFQUALITY_DOFSESSION_H

#include "GlWindow.h"

#include "DofRenderer.h"

#include <memory>

class Scene;

// A 1280 x 800 window with the demo's scene started in it, as the program
// starts it, and a renderer driving that scene. Run in the folder that holds
// shader/ and data/. The program provides the program-wide matrices.
class DofSession {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 800;

    // Throws std::runtime_error when the window or the scene cannot start.
    DofSession();
    ~DofSession();

    DofRenderer& renderer() { return *m_renderer; }

private:
    GlWindow m_window;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<DofRenderer> m_renderer;
};

#endif
