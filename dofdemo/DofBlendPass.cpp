#include "DofBlendPass.h"

#include "FullScreenQuad.h"
#include "GlobalMatrices.h"
#include "Shaderprogram.h"

namespace {

const int kBlurUnit = 2;
const int kNearFieldUnit = 3;

}  // namespace

DofBlendPass::DofBlendPass(const std::string& shaderFolder)
    : m_nearTiles(shaderFolder + "dofgather.vert", shaderFolder + "dofneartile.frag",
                  shaderFolder + "dofneardilate.frag"),
      m_gather(shaderFolder + "dofgather.vert", shaderFolder + "dofgather.frag")
{}

bool DofBlendPass::init(Shaderprogram* program, int width, int height)
{
    m_program = program;
    m_width = width;
    m_height = height;
    if (!m_nearTiles.init(width, height) || !m_gather.init(width, height))
        return false;
    m_targetSampler.init();
    m_program->bindShader();
    m_program->sendUniform("blurred", kBlurUnit);
    m_program->sendUniform("nearField", kNearFieldUnit);
    return true;
}

void DofBlendPass::sendScreenSize() const
{
    m_program->sendUniform("Width", float(m_width));
    m_program->sendUniform("Height", float(m_height));
}

void DofBlendPass::draw(const FBO& target, float maxCoC, bool wireframe)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    m_targetSampler.bind(0);
    m_nearTiles.draw(target.texids[0], maxCoC);
    m_gather.draw(target.texids[0], m_nearTiles.texture(), maxCoC);
    glActiveTexture(GL_TEXTURE0 + kBlurUnit);
    glBindTexture(GL_TEXTURE_2D, m_gather.texture());
    glActiveTexture(GL_TEXTURE0 + kNearFieldUnit);
    glBindTexture(GL_TEXTURE_2D, m_gather.nearFieldTexture());

    // The filled quad writes every pixel without blending: no clear needed.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDrawBuffer(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.texids[0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target.texids[1]);

    m_program->bindShader();
    projm.LoadIdentity();
    viewm.LoadIdentity();
    m_program->sendUniform("maxCoC", maxCoC);
    sendScreenSize();
    m_program->sendUniform4x4("modelview_matrix", viewm.c_array(), false);
    m_program->sendUniform4x4("projection_matrix", projm.c_array(), false);

    // The quad passes the depth test everywhere, whatever the buffer holds: with
    // the test kept on but always passing and no depth written, the
    // multisample depth buffer is not touched.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    // The blend filters the scene image by weighing whole pixels, and reads
    // it and the blur only at texel centres.
    m_targetSampler.bind(1);
    m_targetSampler.bind(kBlurUnit);
    FullScreenQuad::Draw(2);
    m_targetSampler.unbind(kBlurUnit);
    m_targetSampler.unbind(1);
    m_targetSampler.unbind(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
}

void DofBlendPass::release()
{
    m_nearTiles.release();
    m_gather.release();
    m_targetSampler.release();
}
