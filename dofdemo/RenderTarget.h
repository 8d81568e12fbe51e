#ifndef DOFDEMO_RENDERTARGET_H
#define DOFDEMO_RENDERTARGET_H

#include <GL/glew.h>

// Set-up shared by the off-screen targets of the frame.
class RenderTarget {
public:
    // Binds `texture` and defines it as an empty RGBA colour target of the
    // given size, clamped at the edges and linearly filtered.
    static void DefineColourTexture(GLuint texture, int width, int height);
    // Checks the bound framebuffer; an incomplete one is reported as
    // "FramebufferStatus: <code>" on standard error.
    static bool IsComplete();
};

#endif
