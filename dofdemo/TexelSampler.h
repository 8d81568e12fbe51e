#ifndef CORVALE_DOFDEMO_TEXELSAMPLER_H
#define CORVALE_DOFDEMO_TEXELSAMPLER_H

#include <GL/glew.h>

// Reads textures texel by texel (nearest filtering, clamped at the edges)
// through a sampler object bound to texture units for a while: the textures
// keep their own filtering for every other reader. For readers that only
// sample at texel centres the picture is the same as with linear filtering,
// at a fraction of the cost on a software renderer. Where the GL has no
// sampler objects it does nothing and the textures' own filters apply.
// Construction makes no GL call.
class TexelSampler {
public:
    void init();
    // Texture unit `unit` (0 for GL_TEXTURE0) reads through the sampler until unbind(unit).
    void bind(GLuint unit) const;
    void unbind(GLuint unit) const;
    void release();

private:
    GLuint m_sampler = 0;
};

#endif
