#ifndef CORVALE_BENCH_FLOORFRAME_H
#define CORVALE_BENCH_FLOORFRAME_H

#include <GL/glew.h>

#include "FBO.h"

// The cheapest frame with the structure of dofdemo's: pass 1 clears a
// framebuffer of two RGBA8 textures and a 24-bit depth buffer and draws one
// full-screen quad into both with a trivial shader; pass 2 clears the window
// and draws one full-screen quad sampling target 0. What the demo's frame
// costs above it is what its shading and blur add.
class FloorFrame {
public:
    // Programs and framebuffer for a window of width x height; false when the
    // framebuffer is incomplete or a program does not link.
    bool init(int width, int height);
    void drawTargetPass();
    void drawWindowPass();
    void release();

private:
    static void drawQuad();

    int m_width = 0;
    int m_height = 0;
    FBO m_target{};
    GLuint m_fill = 0;
    GLuint m_show = 0;
};

#endif
