#ifndef CORVALE_TEST_MESHVIEW_GLFIXTURE_H
#define CORVALE_TEST_MESHVIEW_GLFIXTURE_H

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

// A small SDL window with a current OpenGL context for each test, cleared to
// black, that can build a program and read pixels back.
class GlFixture : public ::testing::Test {
protected:
    static const int kSize = 64;

    void SetUp() override;
    void TearDown() override;

    // Compiles and links a program from GLSL sources; fails the test on error.
    GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource);
    void relink(GLuint program);
    // RGB of the pixel at (x, y), counted from the lower left corner.
    std::array<std::uint8_t, 3> pixel(int x, int y);
    // How many pixels differ from black.
    int litPixels();

private:
    GLuint compile(GLenum stage, const std::string& source);
};

#endif
