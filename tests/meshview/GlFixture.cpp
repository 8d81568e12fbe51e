#include "GlFixture.h"

#include <vector>

void GlFixture::SetUp()
{
    GlTest::SetUp();
    if (HasFatalFailure())
        return;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

GLuint GlFixture::compile(GLenum stage, const std::string& source)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ADD_FAILURE() << "shader does not compile: " << log;
    }
    return shader;
}

GLuint GlFixture::buildProgram(const std::string& vertexSource, const std::string& fragmentSource)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
    relink(program);
    return program;
}

void GlFixture::relink(GLuint program)
{
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    EXPECT_TRUE(ok) << "program does not link";
}

std::array<std::uint8_t, 3> GlFixture::pixel(int x, int y)
{
    const std::array<std::uint8_t, 4> rgba = window().pixel(x, y);
    return {rgba[0], rgba[1], rgba[2]};
}

int GlFixture::litPixels()
{
    const std::vector<std::uint8_t> rgba = window().readPixels(0, 0, kSize, kSize);
    int lit = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        lit += rgba[i] != 0 || rgba[i + 1] != 0 || rgba[i + 2] != 0;
    return lit;
}
