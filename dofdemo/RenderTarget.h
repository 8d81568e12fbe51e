#ifndef CORVALE_DOFDEMO_RENDERTARGET_H
#define CORVALE_DOFDEMO_RENDERTARGET_H

#include <GL/glew.h>

#include "FBO.h"

// Set-up of the off-screen targets of the frame.
class RenderTarget {
public:
    // The scene pass's target: a framebuffer with the two colour textures of
    // `target` on colour attachments 0 and 1 and a 24-bit depth renderbuffer,
    // all width x height. Leaves the framebuffer, the renderbuffer and the
    // second texture bound. False (after the status line) when it is not
    // complete.
    static bool Create(FBO* target, int width, int height);
    // Deletes what Create() made; the record keeps the old names.
    static void Delete(FBO* target);
    // Binds `texture` and defines it as an empty RGBA colour target of the
    // given size, clamped at the edges and linearly filtered.
    static void DefineColourTexture(GLuint texture, int width, int height);
    // A framebuffer of `count` new colour textures of the given size (see
    // DefineColourTexture) on colour attachments 0, 1, ..., without depth.
    // Leaves framebuffer 0 bound. False (after the status line) when it is
    // not complete.
    static bool CreateTextureFrame(GLuint* frame, GLuint* textures, int count, int width, int height);
    // Checks the bound framebuffer; an incomplete one is reported as
    // "FramebufferStatus: <code>" on standard error.
    static bool IsComplete();
};

#endif
