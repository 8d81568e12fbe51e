#include "GlFixture.h"

#include <SDL.h>
#include <GL/glext.h>

#include <vector>

void GlFixture::SetUp()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ASSERT_NE(SDL_SetVideoMode(kSize, kSize, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    glViewport(0, 0, kSize, kSize);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

void GlFixture::TearDown() { SDL_Quit(); }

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
    std::array<std::uint8_t, 3> rgb{};
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

int GlFixture::litPixels()
{
    std::vector<std::uint8_t> rgb(3 * kSize * kSize);
    glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int lit = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        lit += rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0;
    return lit;
}
