/*
 * Compares a table of needed minimums with what the GL reports and words each shortfall as a line
 * of text. Shortfalls() reads the limits through the function it is given, so it makes no GL call
 * of its own. Check() passes in the real query, which needs a current context, and prints the
 * lines.
 */
#include "GlRequirements.h"

#include <algorithm>
#include <iostream>

namespace {

// One row of the table; index matters for the viewport limit, whose query returns a width and a
// height.
struct Limit {
    GLenum name;
    const char* glName;
    int index;  // which of the values the query returns
    const char* what;
    int minimum;
};

// A plain wrapper, because glGetIntegerv can have a platform calling convention that the Query
// type does not name.
void queryCurrentContext(GLenum name, GLint* values) { glGetIntegerv(name, values); }

}  // namespace

std::vector<std::string> GlRequirements::Shortfalls(int width, int height, Query query)
{
    // The texture and renderbuffer limits hold for both sides alike, so the longer one decides:
    // 1920 x 1080 needs 1920.
    const int screen = std::max(width, height);
    const Limit limits[] = {
        {GL_MAX_TEXTURE_IMAGE_UNITS, "GL_MAX_TEXTURE_IMAGE_UNITS", 0, "fragment shader texture units", 3},
        {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS", 0, "texture units", 3},
        {GL_MAX_TEXTURE_COORDS, "GL_MAX_TEXTURE_COORDS", 0, "texture coordinate sets", 2},
        {GL_MAX_VERTEX_ATTRIBS, "GL_MAX_VERTEX_ATTRIBS", 0, "vertex attributes", 3},
        {GL_MAX_DRAW_BUFFERS, "GL_MAX_DRAW_BUFFERS", 0, "draw buffers", 2},
        {GL_MAX_COLOR_ATTACHMENTS_EXT, "GL_MAX_COLOR_ATTACHMENTS_EXT", 0, "framebuffer colour attachments", 2},
        {GL_MAX_TEXTURE_SIZE, "GL_MAX_TEXTURE_SIZE", 0, "texture width and height", screen},
        {GL_MAX_RENDERBUFFER_SIZE_EXT, "GL_MAX_RENDERBUFFER_SIZE_EXT", 0, "renderbuffer width and height", screen},
        {GL_MAX_VIEWPORT_DIMS, "GL_MAX_VIEWPORT_DIMS", 0, "viewport width", width},
        {GL_MAX_VIEWPORT_DIMS, "GL_MAX_VIEWPORT_DIMS", 1, "viewport height", height},
    };
    std::vector<std::string> shortfalls;
    for (const Limit& limit : limits) {
        // Two elements, because the viewport query writes two values. Starting at zero, a query
        // that writes nothing counts as a shortfall.
        GLint values[2] = {0, 0};
        query(limit.name, values);
        if (values[limit.index] < limit.minimum)
            shortfalls.push_back("Scene: Error: OpenGL offers " + std::to_string(values[limit.index]) + " for "
                                 + limit.glName + " (" + limit.what + "), the frame needs at least "
                                 + std::to_string(limit.minimum));
    }
    return shortfalls;
}

bool GlRequirements::Check(int width, int height)
{
    const std::vector<std::string> shortfalls = Shortfalls(width, height, queryCurrentContext);
    for (const std::string& line : shortfalls)
        std::cerr << line << std::endl;
    return shortfalls.empty();
}
