#ifndef CORVALE_SUPPORT_GLPROGRAM_H
#define CORVALE_SUPPORT_GLPROGRAM_H

// GLEW must come before <GL/gl.h>.
#include <GL/glew.h>

#include <string>
#include <vector>

// Builds GLSL programs from source text for tests, benchmarks and tools, in
// the current GL context. Failures come back with the driver's log, for the
// caller to assert on or print.
class GlProgram {
public:
    // A shader of that stage; its compile log lands in log when it does not
    // compile (the shader is still returned, for the caller to delete).
    static GLuint Compile(GLenum stage, const std::string& source, std::string& log);
    // Links (or links again, after attribute locations changed); false with
    // the link log when it fails.
    static bool Link(GLuint program, std::string& log);
    // A program of the two stages, attributes[i] bound to location i before
    // linking; the shaders are deleted once attached. 0, with log saying why,
    // when a stage does not compile or the program does not link.
    static GLuint Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& log,
                        const std::vector<std::string>& attributes = {});
};

#endif
