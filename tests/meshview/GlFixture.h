#ifndef CORVALE_TESTS_MESHVIEW_GLFIXTURE_H
#define CORVALE_TESTS_MESHVIEW_GLFIXTURE_H

// GlTest brings GLEW, which must come before any other GL header.
#include "GlTest.h"

#include <array>
#include <cstdint>
#include <string>

// A small GL window cleared to black, that can also build a program from
// GLSL text and read pixels back.
class GlFixture : public GlTest {
protected:
    static const int kSize = 64;

    GlFixture() : GlTest(kSize, kSize) {}
    void SetUp() override;

    // Compiles and links a program from GLSL sources; fails the test on error.
    GLuint buildProgram(const std::string& vertexSource, const std::string& fragmentSource);
    void relink(GLuint program);
    // RGB of the pixel at (x, y), counted from the lower left corner.
    std::array<std::uint8_t, 3> pixel(int x, int y);
    // How many pixels differ from black.
    int litPixels();
};

#endif
