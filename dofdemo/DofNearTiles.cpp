/*
 * Reduces the scene image to one texel per tile in two passes. The first writes the tiles into
 * texture 0; the second reads texture 0 and spreads it into texture 1, which texture() hands out.
 * Both passes go through drawInto(), and init() must have succeeded before draw().
 */
#include "DofNearTiles.h"

#include "FullScreenQuad.h"
#include "RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <iostream>

DofNearTiles::DofNearTiles(const std::string& vertexShader, const std::string& tileShader,
                           const std::string& spreadShader)
    : m_tileProgram(vertexShader, tileShader), m_spreadProgram(vertexShader, spreadShader)
{}

bool DofNearTiles::init(int width, int height)
{
    // Rounded up, so that a partly filled last tile still gets a texel: a width of 1000 gives 1015
    // / 16 = 63 tiles.
    m_across = (width + kTileSize - 1) / kTileSize;
    m_up = (height + kTileSize - 1) / kTileSize;
    if (!m_tileProgram.initialize() || !m_tileProgram.linkProgram() || !m_spreadProgram.initialize()
        || !m_spreadProgram.linkProgram()) {
        std::cout << "Scene: Could not initialize the near field shaders" << std::endl;
        return false;
    }
    // Uniforms go to the program in use, so each program is bound before its own are sent. The
    // sizes are sent here once and stay fixed until the next init().
    m_tileProgram.bindShader();
    m_tileProgram.sendUniform("texture0", 0);
    m_tileProgram.sendUniform("Width", float(width));
    m_tileProgram.sendUniform("Height", float(height));
    m_spreadProgram.bindShader();
    m_spreadProgram.sendUniform("tiles", 0);
    m_spreadProgram.sendUniform("tilesAcross", float(m_across));
    m_spreadProgram.sendUniform("tilesUp", float(m_up));
    return RenderTarget::CreateTextureFrame(&m_frames[0], &m_textures[0], 1, m_across, m_up)
           && RenderTarget::CreateTextureFrame(&m_frames[1], &m_textures[1], 1, m_across, m_up);
}

void DofNearTiles::draw(GLuint sceneTexture, float maxCoC)
{
    glViewport(0, 0, m_across, m_up);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    drawInto(0, m_tileProgram, sceneTexture);
    // drawInto() binds this program again, but the reach has to be sent before that call draws.
    m_spreadProgram.bindShader();
    // A blur of maxCoC pixels across reaches maxCoC / 2 pixels; half a tile
    // more keeps the full reach for a reader that filters linearly between
    // tiles (where the GL has no sampler objects).
    const float radius = std::clamp(maxCoC, 0.0f, kLargestCoC) * 0.5f;
    // In whole tiles, from 1 to 4: a maxCoC of 10 gives (5 + 8) / 16, rounded up to 1, and 96
    // gives (48 + 8) / 16 = 3.5, rounded up to 4.
    m_spreadProgram.sendUniform("reach", std::ceil((radius + 0.5f * kTileSize) / float(kTileSize)));
    drawInto(1, m_spreadProgram, m_textures[0]);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

void DofNearTiles::drawInto(int target, Shaderprogram& program, GLuint source)
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_frames[target]);
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glBindTexture(GL_TEXTURE_2D, source);
    program.bindShader();
    FullScreenQuad::Draw(1);
}

void DofNearTiles::release()
{
    // GL ignores the name 0 in these calls, so targets that were not created do no harm here.
    glDeleteTextures(2, m_textures);
    glDeleteFramebuffersEXT(2, m_frames);
    m_tileProgram.unload();
    m_spreadProgram.unload();
    m_textures[0] = m_textures[1] = 0;
    m_frames[0] = m_frames[1] = 0;
}
