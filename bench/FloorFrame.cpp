/*
 * Draws a two-pass reference frame: one quad fills both textures of an off-screen framebuffer,
 * then a second quad copies the first texture to the window. init must succeed before either pass,
 * and the target pass must run first, because the window pass samples what it left in m_target.
 * release needs the GL context still alive.
 */
#include "FloorFrame.h"

#include "GlProgram.h"
#include "RenderTarget.h"

#include <cstdio>
#include <string>

namespace {

// Corners arrive in clip space already, so no matrix set elsewhere can move the quad.
const char* const kQuadVertex = "#version 120\n"
                                "void main() {\n"
                                "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                "    gl_Position = gl_Vertex;\n"
                                "}\n";
const char* const kFillFragment = "#version 120\n"
                                  "void main() {\n"
                                  "    gl_FragData[0] = vec4(gl_TexCoord[0].st, 0.5, 1.0);\n"
                                  "    gl_FragData[1] = vec4(0.5, gl_TexCoord[0].ts, 1.0);\n"
                                  "}\n";
const char* const kShowFragment = "#version 120\n"
                                  "uniform sampler2D image;\n"
                                  "void main() { gl_FragColor = texture2D(image, gl_TexCoord[0].st); }\n";

GLuint link(const char* fragmentSource)
{
    std::string log;
    const GLuint program = GlProgram::Build(kQuadVertex, fragmentSource, log);
    if (!program)
        std::fprintf(stderr, "FloorFrame: %s\n", log.c_str());
    return program;
}

}  // namespace

bool FloorFrame::init(int width, int height)
{
    m_width = width;
    m_height = height;
    m_fill = link(kFillFragment);
    m_show = link(kShowFragment);
    // The result is held back so that the window's framebuffer is bound again on failure too.
    const bool complete = RenderTarget::Create(&m_target, width, height);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return complete && m_fill && m_show;
}

void FloorFrame::drawTargetPass()
{
    static const GLenum kTargets[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_target.frame);
    // Draw buffers are state of the bound framebuffer, so the bind comes first; both must be
    // listed or the second output is dropped.
    glDrawBuffers(2, kTargets);
    glViewport(0, 0, m_width, m_height);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(m_fill);
    drawQuad();
}

void FloorFrame::drawWindowPass()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDrawBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_target.texids[0]);
    glUseProgram(m_show);
    glUniform1i(glGetUniformLocation(m_show, "image"), 0);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    drawQuad();
    // glClear obeys the depth mask, so leaving it off would make the next pass's depth clear do
    // nothing.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// The vertices get z = 0, which is depth 0.5 in the default range and passes GL_LESS against a
// buffer cleared to 1.
void FloorFrame::drawQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

void FloorFrame::release()
{
    RenderTarget::Delete(&m_target);
    glDeleteProgram(m_fill);
    glDeleteProgram(m_show);
}
