/*
 * Prepares the window before each test, then builds programs and reads back what was drawn. A
 * failed build or link is reported with its log but does not stop the test, so buildProgram can
 * return 0 to its caller.
 */
#include "GlFixture.h"

#include "GlProgram.h"

#include <vector>

void GlFixture::SetUp()
{
    GlTest::SetUp();
    // A fatal failure in the base leaves only the base's function, so without this check the GL
    // calls below could run without a context.
    if (HasFatalFailure())
        return;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

GLuint GlFixture::buildProgram(const std::string& vertexSource, const std::string& fragmentSource)
{
    std::string log;
    const GLuint program = GlProgram::Build(vertexSource, fragmentSource, log);
    EXPECT_NE(program, 0u) << log;
    return program;
}

void GlFixture::relink(GLuint program)
{
    std::string log;
    EXPECT_TRUE(GlProgram::Link(program, log)) << log;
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
