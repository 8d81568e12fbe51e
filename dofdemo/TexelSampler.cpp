/*
 * Creates one sampler object and lends it to texture units; while its name is 0, binding,
 * unbinding and releasing do nothing.
 */
#include "TexelSampler.h"

void TexelSampler::init()
{
    // Set by GLEW's own initialisation, which must come first.
    if (!GLEW_ARB_sampler_objects)
        return;
    glGenSamplers(1, &m_sampler);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(m_sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(m_sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TexelSampler::bind(GLuint unit) const
{
    if (m_sampler != 0)
        glBindSampler(unit, m_sampler);
}

void TexelSampler::unbind(GLuint unit) const
{
    // Sampler 0 returns the unit to its texture's own parameters.
    if (m_sampler != 0)
        glBindSampler(unit, 0);
}

void TexelSampler::release()
{
    if (m_sampler != 0)
        glDeleteSamplers(1, &m_sampler);
    m_sampler = 0;
}
