/*
 * Allocates colour and depth renderbuffers on a framebuffer object, lets GL draw into them and
 * reads the result back as bytes. The constructor checks the extension and the size before it
 * creates anything, and leaves the window's framebuffer bound, so a caller has to call Bind before
 * drawing. ReadRgb binds the object itself and leaves it bound. The destructor makes GL calls too,
 * so the context must outlive the object.
 */
#include "OffscreenFrame.h"

#include "FrameReadBack.h"

#include <GL/glext.h>

#include <algorithm>
#include <new>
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
    // GL may hold several error flags and hands out one per call, so the loop reads until none is
    // left; errors other than out of memory are dropped.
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
    glGenRenderbuffersEXT(1, &name);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, name);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, format, width, height);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, attachment, GL_RENDERBUFFER_EXT, name);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    return name;
}

// Framebuffer objects are an extension to OpenGL 2.0, which is all the
// viewer asks of the driver.
bool hasFramebufferObjects()
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions)
        return false;
    // Spaces around both the list and the name make the match a whole word: a longer name that
    // starts the same does not count, while the first and last entries still do.
    const std::string list = std::string(" ") + extensions + " ";
    return list.find(" GL_EXT_framebuffer_object ") != std::string::npos;
}

}  // namespace

OffscreenFrame::OffscreenFrame(int width, int height) : m_width(width), m_height(height)
{
    if (!hasFramebufferObjects())
        throw std::runtime_error("the graphics driver cannot draw off the screen (no GL_EXT_framebuffer_object)");
    // Asked only after the extension check, since the renderbuffer limit is a query of that
    // extension.
    const int largest = Largest();
    if (width < 1 || height < 1 || width > largest || height > largest)
        throw std::runtime_error("a picture of " + sizeText(width, height) + " pixels cannot be drawn here: each side "
                                 + "must be from 1 to " + std::to_string(largest) + " pixels");
    // Errors left by earlier calls would otherwise be taken for a failure of the allocations
    // below.
    clearErrors();
    glGenFramebuffersEXT(1, &m_frame);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_frame);
    m_colour = attachRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0_EXT, width, height);
    m_depth = attachRenderbuffer(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT_EXT, width, height);
    // This looks at the framebuffer that is bound, so it must come before Unbind.
    const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    const GLenum error = glGetError();
    Unbind();
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT || error != GL_NO_ERROR) {
        // The destructor does not run when the constructor throws, so the GL objects are deleted
        // here.
        Release();
        throw std::runtime_error("the graphics driver cannot make a picture of " + sizeText(width, height) + " pixels");
    }
}

OffscreenFrame::~OffscreenFrame() { Release(); }

void OffscreenFrame::Release()
{
    Unbind();
    glDeleteRenderbuffersEXT(1, &m_depth);
    glDeleteRenderbuffersEXT(1, &m_colour);
    glDeleteFramebuffersEXT(1, &m_frame);
    m_depth = m_colour = m_frame = 0;
}

int OffscreenFrame::Largest()
{
    // A query that fails leaves its 0 in place, and the constructor then refuses every size.
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({renderbuffer, viewport[0], viewport[1]});
}

void OffscreenFrame::Bind() const { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_frame); }

void OffscreenFrame::Unbind() { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0); }

std::vector<std::uint8_t> OffscreenFrame::ReadRgb() const
{
    Bind();
    std::vector<std::uint8_t> pixels;
    try {
        pixels = FrameReadBack::TopDown(m_width, m_height, 3);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Out of memory while reading back the picture");
    }
    throwOnOutOfMemory("while reading the picture back");
    return pixels;
}
