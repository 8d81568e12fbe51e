#include "DofGatherPass.h"

#include "DofNearTiles.h"
#include "FullScreenQuad.h"
#include "RenderTarget.h"

#include <iostream>

namespace {

// Read texel by texel: every pixel of a tile searches as far as the nearest
// blur spread over that tile reaches (one fetch instead of four).
const int kNearTilesUnit = 4;

}  // namespace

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
    m_tileSampler.init();
    m_program.bindShader();
    m_program.sendUniform("texture0", 0);
    m_program.sendUniform("nearTiles", kNearTilesUnit);
    m_program.sendUniform("largestCoC", DofNearTiles::kLargestCoC);
    m_program.sendUniform("Width", float(width));
    m_program.sendUniform("Height", float(height));
    return RenderTarget::CreateTextureFrame(&m_frame, m_textures, 2, (m_width + 1) / 2, (m_height + 1) / 2);
}

void DofGatherPass::draw(GLuint sceneTexture, GLuint nearTiles, float maxCoC)
{
    static const GLenum kTargets[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_frame);
    glDrawBuffers(2, kTargets);
    glViewport(0, 0, (m_width + 1) / 2, (m_height + 1) / 2);
    glActiveTexture(GL_TEXTURE0 + kNearTilesUnit);
    glBindTexture(GL_TEXTURE_2D, nearTiles);
    m_tileSampler.bind(kNearTilesUnit);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    m_program.bindShader();
    m_program.sendUniform("maxCoC", maxCoC);
    // Every texel is written, so neither a clear nor the depth test is
    // needed.
    glDisable(GL_DEPTH_TEST);
    FullScreenQuad::Draw(1);
    m_tileSampler.unbind(kNearTilesUnit);
    glEnable(GL_DEPTH_TEST);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glViewport(0, 0, m_width, m_height);
}

void DofGatherPass::release()
{
    glDeleteTextures(2, m_textures);
    glDeleteFramebuffersEXT(1, &m_frame);
    m_program.unload();
    m_tileSampler.release();
    m_textures[0] = m_textures[1] = 0;
    m_frame = 0;
}
