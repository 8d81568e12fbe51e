#include "DofGatherPass.h"

#include "FullScreenQuad.h"
#include "RenderTarget.h"

#include <iostream>

DofGatherPass::DofGatherPass(const std::string& vertexShader, const std::string& fragmentShader)
    : m_program(vertexShader, fragmentShader)
{}

bool DofGatherPass::init(int width, int height)
{
    m_width = width;
    m_height = height;
    if (!m_program.initialize() || !m_program.linkProgram()) {
        std::cout << "Scene: Could not initialize the blur shaders" << std::endl;
        return false;
    }
    m_program.bindShader();
    m_program.sendUniform("texture0", 0);
    m_program.sendUniform("Width", float(width));
    m_program.sendUniform("Height", float(height));
    return initTarget();
}

bool DofGatherPass::initTarget()
{
    glGenTextures(1, &m_texture);
    RenderTarget::DefineColourTexture(m_texture, (m_width + 1) / 2, (m_height + 1) / 2);
    glGenFramebuffersEXT(1, &m_frame);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_frame);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = RenderTarget::IsComplete();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return complete;
}

void DofGatherPass::draw(GLuint sceneTexture, float maxCoC, bool wireframe)
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_frame);
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glViewport(0, 0, (m_width + 1) / 2, (m_height + 1) / 2);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    m_program.bindShader();
    m_program.sendUniform("maxCoC", maxCoC);
    // Every texel is written, so neither a clear nor the depth test is
    // needed; that takes a filled quad, whatever polygon mode the scene
    // drew with (in wireframe mode an outline would leave old texels).
    glDisable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    FullScreenQuad::Draw(1);
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glEnable(GL_DEPTH_TEST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, m_width, m_height);
}

void DofGatherPass::release()
{
    glDeleteTextures(1, &m_texture);
    glDeleteFramebuffersEXT(1, &m_frame);
    m_program.unload();
    m_texture = 0;
    m_frame = 0;
}
