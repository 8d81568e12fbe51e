#ifndef CORVALE_SUPPORT_GLWINDOW_H
#define CORVALE_SUPPORT_GLWINDOW_H

// GLEW must come before <GL/gl.h>: include this header first in a test that
// also includes GL headers.
#include <GL/glew.h>

#include "PngImage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One SDL 1.2 OpenGL window (RGBA 8-bit, depth 24, double-buffered) on the X
// display, with GLEW initialised, plus read-back helpers. Only one may exist
// at a time; the destructor shuts SDL down.
class GlWindow {
public:
    // Throws std::runtime_error when SDL, the window or GLEW cannot start.
    explicit GlWindow(int width = 256, int height = 256);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // RGBA bytes of the current read buffer, rows bottom to top as GL
    // stores them.
    static std::vector<std::uint8_t> readPixels(int x, int y, int w, int h);
    // RGB bytes of the whole width x height current read buffer, rows top to
    // bottom.
    static std::vector<std::uint8_t> captureRgb(int width, int height);
    // One RGBA pixel; (0, 0) is the bottom-left corner.
    std::array<std::uint8_t, 4> pixel(int x, int y) const;
    // The whole window from `buffer` (GL_BACK or GL_FRONT), rows top to bottom.
    PngImage capture(GLenum buffer = GL_BACK) const;
    // The same for a window that GlWindow did not open, of the given size.
    static PngImage captureBuffer(int width, int height, GLenum buffer = GL_BACK);
    void savePng(const std::string& path, GLenum buffer = GL_BACK) const;

    static GLint getInteger(GLenum name);
    static std::string getString(GLenum name);
    // Level 0 of the texture bound to GL_TEXTURE_2D: its internal format, and
    // its texels as 8-bit RGBA, row t = 0 first.
    static GLint boundTextureFormat();
    static PngImage boundTexture();
    // Every pending GL error, oldest first; empty when there is none.
    static std::vector<GLenum> errors();

    void swap();

private:
    int m_width;
    int m_height;
};

#endif
