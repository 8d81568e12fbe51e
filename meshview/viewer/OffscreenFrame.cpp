#include "OffscreenFrame.h"

#include "FrameReadBack.h"

#include <GL/glext.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

void clearErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

void throwOnOutOfMemory(const char* when)
{
    bool outOfMemory = false;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    if (outOfMemory)
        throw std::runtime_error(std::string("the graphics driver ran out of memory ") + when);
}

// A new renderbuffer of that format and size on the bound framebuffer.
GLuint attachRenderbuffer(GLenum format, GLenum attachment, int width, int height)
{
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return name;
}

}  // namespace

OffscreenFrame::OffscreenFrame(int width, int height) : m_width(width), m_height(height)
{
    const int largest = Largest();
    if (width < 1 || height < 1 || width > largest || height > largest)
        throw std::runtime_error("a picture of " + sizeText(width, height) + " pixels cannot be drawn here: each side "
                                 + "must be from 1 to " + std::to_string(largest) + " pixels");
    clearErrors();
    glGenFramebuffers(1, &m_frame);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
    m_colour = attachRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0, width, height);
    m_depth = attachRenderbuffer(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, width, height);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const GLenum error = glGetError();
    Unbind();
    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        Release();
        throw std::runtime_error("the graphics driver cannot make a picture of " + sizeText(width, height)
                                 + " pixels");
    }
}

OffscreenFrame::~OffscreenFrame() { Release(); }

void OffscreenFrame::Release()
{
    Unbind();
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteRenderbuffers(1, &m_colour);
    glDeleteFramebuffers(1, &m_frame);
    m_depth = m_colour = m_frame = 0;
}

int OffscreenFrame::Largest()
{
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({renderbuffer, viewport[0], viewport[1]});
}

void OffscreenFrame::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_frame); }

void OffscreenFrame::Unbind() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<std::uint8_t> OffscreenFrame::ReadRgb() const
{
    Bind();
    std::vector<std::uint8_t> pixels = FrameReadBack::TopDown(m_width, m_height, 3);
    throwOnOutOfMemory("while reading the picture back");
    return pixels;
}
