#ifndef CORVALE_MESHVIEW_VIEWER_OFFSCREENFRAME_H
#define CORVALE_MESHVIEW_VIEWER_OFFSCREENFRAME_H

#include <GL/gl.h>

#include <cstdint>
#include <vector>

// A framebuffer object (GL_EXT_framebuffer_object) of its own size, with an
// 8-bit RGBA colour and a depth buffer, that GL draws into instead of the window while it is bound:
// a picture of any size the driver allows, whatever the screen.
class OffscreenFrame {
public:
    // Needs the GL context. Throws std::runtime_error with a message for
    // the user when the driver has no framebuffer objects, when a side is
    // below 1 or beyond Largest(), or when the driver cannot make the
    // buffers.
    OffscreenFrame(int width, int height);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // The longest side that both a renderbuffer and the viewport take.
    static int Largest();

    // Directs drawing here (Bind) or back to the window (Unbind).
    void Bind() const;
    static void Unbind();
    // What was drawn, as RGB rows from the top. Throws std::runtime_error
    // when the driver, or the memory for the pixels, runs out on the way.
    std::vector<std::uint8_t> ReadRgb() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    void Release();

    int m_width;
    int m_height;
    GLuint m_frame = 0;
    GLuint m_colour = 0;
    GLuint m_depth = 0;
};

#endif
