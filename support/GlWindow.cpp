/*
 * Opens an SDL window with a GL context for tests and reads pixels, textures and state back from
 * it. The constructor works in a fixed order: SDL, then the buffer attributes, then the window,
 * then GLEW, since each step relies on the one before. The static helpers use whatever context is
 * current, so they also serve a window opened elsewhere. Window captures come top row first, while
 * readPixels and pixel keep GL's bottom-up coordinates.
 */
#include "GlWindow.h"

#include "FrameReadBack.h"
#include "Shell.h"

#include <SDL.h>

#include <stdexcept>
#include <utility>

namespace {

void requestBuffers()
{
    // SDL reads these when the window is created, so they must be set before SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

[[noreturn]] void failAndQuit(const std::string& what)
{
    // The message is copied before SDL_Quit, so that shutting down cannot change it. The
    // constructor needs this path because a destructor does not run for an object whose
    // constructor throws.
    const std::string reason = what + ": " + SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("GlWindow: " + reason);
}

}  // namespace

GlWindow::GlWindow(int width, int height) : m_width(width), m_height(height)
{
    Shell::ChooseVideoDriver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("GlWindow: SDL_Init failed: ") + SDL_GetError());
    requestBuffers();
    SDL_WM_SetCaption("Corvale test", "Corvale test");
    if (!SDL_SetVideoMode(width, height, 0, SDL_OPENGL))
        failAndQuit("no OpenGL window");
    // GLEW looks up its entry points through the current context, so the window has to exist by
    // now.
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        // GLEW keeps its own error text; handing it to SDL lets failAndQuit report it like the
        // other failures.
        SDL_SetError("%s", reinterpret_cast<const char*>(glewGetErrorString(status)));
        failAndQuit("glewInit failed");
    }
    glViewport(0, 0, width, height);
}

GlWindow::~GlWindow() { SDL_Quit(); }

std::vector<std::uint8_t> GlWindow::readPixels(int x, int y, int w, int h)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

std::vector<std::uint8_t> GlWindow::captureRgb(int width, int height)
{
    return FrameReadBack::TopDown(width, height, 3);
}

std::array<std::uint8_t, 4> GlWindow::pixel(int x, int y) const
{
    const std::vector<std::uint8_t> rgba = readPixels(x, y, 1, 1);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

PngImage GlWindow::capture(GLenum buffer) const { return captureBuffer(m_width, m_height, buffer); }

PngImage GlWindow::captureBuffer(int width, int height, GLenum buffer)
{
    // The caller's read buffer is put back afterwards, so a capture of GL_FRONT does not redirect
    // later reads.
    const GLint previous = getInteger(GL_READ_BUFFER);
    glReadBuffer(buffer);
    std::vector<std::uint8_t> topDown = FrameReadBack::TopDown(width, height, 4);
    glReadBuffer(static_cast<GLenum>(previous));
    return PngImage(width, height, std::move(topDown));
}

void GlWindow::savePng(const std::string& path, GLenum buffer) const { capture(buffer).write(path); }

GLint GlWindow::boundTextureFormat()
{
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

PngImage GlWindow::boundTexture()
{
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return PngImage(width, height, std::move(rgba));
}

GLint GlWindow::getInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

std::string GlWindow::getString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    // glGetString returns null on an error, from which a std::string must not be built.
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::vector<GLenum> GlWindow::errors()
{
    std::vector<GLenum> pending;
    // GL can hold more than one error flag, and each call clears just the one it returns.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        pending.push_back(e);
    return pending;
}

void GlWindow::swap() { SDL_GL_SwapBuffers(); }
