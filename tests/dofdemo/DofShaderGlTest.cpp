// Runs the dofdemo programs from shader/ (the scene pass, the near field's
// reach, the half-resolution blur and the blend) on a synthetic scene of two planes, one at
// the focus distance and one far from it, and reads the result back: the focused plane must stay sharp, the other must
// blur, and the sharp plane's colour must not spread into the blurred one.
#include <GL/glew.h>

#include "CircleOfConfusion.h"
#include "DofGatherPass.h"
#include "DofNearTiles.h"
#include "GlProgram.h"
#include "GlTest.h"
#include "PngWriter.h"
#include "RenderTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const int kWidth = 320;
const int kHeight = 160;

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds a program the way the scene does: attribute names bound to 0, 1, 2, then linked.
GLuint buildProgram(const std::string& stem, const char* const attributes[3])
{
    const std::string vertex = readText("shader/" + stem + ".vert");
    const std::string fragment = readText("shader/" + stem + ".frag");
    EXPECT_FALSE(vertex.empty() || fragment.empty()) << stem;
    std::string log;
    const GLuint program = GlProgram::Build(vertex, fragment, log, {attributes[0], attributes[1], attributes[2]});
    EXPECT_NE(program, 0u) << stem << ":\n" << log;
    return program;
}

struct Rgb {
    float r, g, b;
    float luminance() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // bottom row first, as GL reads it

    Rgb at(int x, int y) const
    {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    // Mean absolute luminance step between horizontal neighbours over a block of columns.
    double edgeContrast(int x0, int x1) const
    {
        double sum = 0;
        int count = 0;
        for (int y = height / 4; y < height * 3 / 4; ++y) {
            for (int x = x0; x < x1; ++x) {
                sum += std::fabs(at(x + 1, y).luminance() - at(x, y).luminance());
                ++count;
            }
        }
        return sum / count;
    }

    // Top row first, as PNG stores it.
    void savePng(const std::string& path) const
    {
        std::vector<unsigned char> topDown;
        for (int y = height - 1; y >= 0; --y)
            topDown.insert(topDown.end(), rgba.begin() + std::ptrdiff_t(y) * width * 4,
                           rgba.begin() + std::ptrdiff_t(y + 1) * width * 4);
        PngWriter::Bytes(width, height, 4, topDown.data()).tryWrite(path);
    }
};

// Stripes of two colours, `period` texels wide, so that blur shows as lost contrast.
GLuint stripeTexture(const unsigned char a[3], const unsigned char b[3], int period)
{
    const int size = 64;
    std::vector<unsigned char> texels(size * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const unsigned char* c = ((x / period + y / (period * 4)) & 1) ? a : b;
            for (int i = 0; i < 3; ++i)
                texels[(y * size + x) * 3 + i] = c[i];
        }
    }
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Column-major perspective projection, as the scene's matrices are sent.
std::vector<float> perspective(float fovY, float aspect, float zNear, float zFar)
{
    float f = 1.0f / std::tan(fovY * 3.14159265f / 360.0f);
    return {f / aspect,
            0,
            0,
            0,
            0,
            f,
            0,
            0,
            0,
            0,
            (zFar + zNear) / (zNear - zFar),
            -1,
            0,
            0,
            2 * zFar * zNear / (zNear - zFar),
            0};
}

const std::vector<float> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One lens setting and which plane it focuses on.
struct FocusCase {
    const char* name;
    float zFocus;
    bool nearIsSharp;
};

const float kNearDepth = 8.0f;
const float kFarDepth = 30.0f;

class DofPipeline : public GlTest {
protected:
    DofPipeline() : GlTest(kWidth, kHeight) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlTest::SetUp());
        const char* first[3] = {"a_Vertex", "a_TexCoord0", "a_Normal"};
        const char* second[3] = {"a_Vertex", "a_TexCoord0", "a_TexCoord1"};
        scenePass = buildProgram("firstshader", first);
        blurPass = buildProgram("secondshader", second);
        ASSERT_TRUE(RenderTarget::Create(&target, kWidth, kHeight));
        ASSERT_TRUE(nearTiles.init(kWidth, kHeight));
        ASSERT_TRUE(gather.init(kWidth, kHeight));
    }

    void uniform1f(GLuint program, const char* name, float value)
    {
        GLint location = glGetUniformLocation(program, name);
        EXPECT_NE(location, -1) << name;
        glUniform1f(location, value);
    }

    void uniform4f(GLuint program, const char* name, float r, float g, float b, float a)
    {
        GLint location = glGetUniformLocation(program, name);
        EXPECT_NE(location, -1) << name;
        glUniform4f(location, r, g, b, a);
    }

    void uniformMatrix(GLuint program, const char* name, const std::vector<float>& m)
    {
        GLint location = glGetUniformLocation(program, name);
        EXPECT_NE(location, -1) << name;
        glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
    }

    void sendSceneUniforms(float zFocus)
    {
        glUseProgram(scenePass);
        glUniform1i(glGetUniformLocation(scenePass, "texture0"), 0);
        uniform4f(scenePass, "material_ambient", 0.5f, 0.5f, 0.5f, 1);
        uniform4f(scenePass, "material_diffuse", 0.8f, 0.8f, 0.8f, 1);
        uniform4f(scenePass, "material_specular", 0, 0, 0, 1);
        uniform4f(scenePass, "material_emissive", 0, 0, 0, 1);
        uniform1f(scenePass, "material_shininess", 100);
        uniform4f(scenePass, "light0.ambient", 0.6f, 0.6f, 0.6f, 1);
        uniform4f(scenePass, "light0.diffuse", 1, 1, 1, 1);
        uniform4f(scenePass, "light0.specular", 1, 1, 1, 1);
        uniform4f(scenePass, "light0.position", 0, 0, 0, 1);
        uniform1f(scenePass, "light0.constant_attenuation", 1);
        uniform1f(scenePass, "light0.linear_attenuation", 0);
        uniform1f(scenePass, "light0.quadratic_attenuation", 0);
        uniform1f(scenePass, "focalLen", 4);
        uniform1f(scenePass, "Zfocus", zFocus);
        uniform1f(scenePass, "maxCoC", kMaxCoC);
        uniform1f(scenePass, "Dlens", 10);
        uniform1f(scenePass, "scale", 3);
        uniformMatrix(scenePass, "modelview_matrix", kIdentity);
        uniformMatrix(scenePass, "normal_matrix", kIdentity);
        uniformMatrix(scenePass, "projection_matrix", perspective(60, float(kWidth) / kHeight, 1, 100));
    }

    // A rectangle facing the eye at depth z, drawn through attributes 0, 1 and 2.
    void drawRectangle(GLuint texture, float x0, float x1, float halfHeight, float z)
    {
        const float positions[] = {x0, -halfHeight, -z, x1, -halfHeight, -z, x1, halfHeight, -z, x0, halfHeight, -z};
        // One texture repeat per 64 pixels at any depth: stripes 4 pixels wide on both planes.
        float unitsPerRepeat = 64.0f * z * std::tan(30 * 3.14159265f / 180) / (kHeight / 2);
        float s0 = x0 / unitsPerRepeat, s1 = x1 / unitsPerRepeat, t = halfHeight / unitsPerRepeat;
        const float texCoords[] = {s0, -t, s1, -t, s1, t, s0, t};
        const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, normals);
        for (GLuint i = 0; i < 3; ++i)
            glEnableVertexAttribArray(i);
        glDrawArrays(GL_QUADS, 0, 4);
        for (GLuint i = 0; i < 3; ++i)
            glDisableVertexAttribArray(i);
    }

    // Near plane (red and white) over the left half, far plane (blue and black) behind everything.
    void renderScene(float zFocus)
    {
        static const unsigned char red[3] = {230, 30, 20}, white[3] = {240, 240, 240};
        static const unsigned char blue[3] = {20, 60, 230}, black[3] = {10, 10, 10};
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.frame);
        const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
        glDrawBuffers(2, buffers);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        sendSceneUniforms(zFocus);
        drawRectangle(stripeTexture(blue, black, 4), -60, 60, 40, kFarDepth);
        drawRectangle(stripeTexture(red, white, 4), -20, 0, 10, kNearDepth);
    }

    void renderBlur()
    {
        nearTiles.draw(target.texids[0], kMaxCoC);
        gather.draw(target.texids[0], nearTiles.texture(), kMaxCoC);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, gather.texture());
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, gather.nearFieldTexture());
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glDrawBuffer(GL_BACK);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.texids[0]);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, target.texids[1]);
        glUseProgram(blurPass);
        glUniform1i(glGetUniformLocation(blurPass, "texture0"), 0);
        glUniform1i(glGetUniformLocation(blurPass, "texture1"), 1);
        glUniform1i(glGetUniformLocation(blurPass, "blurred"), 2);
        glUniform1i(glGetUniformLocation(blurPass, "nearField"), 3);
        uniform1f(blurPass, "maxCoC", kMaxCoC);
        uniform1f(blurPass, "Width", kWidth);
        uniform1f(blurPass, "Height", kHeight);
        uniformMatrix(blurPass, "modelview_matrix", kIdentity);
        uniformMatrix(blurPass, "projection_matrix", kIdentity);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        glBegin(GL_QUADS);
        for (const auto& c : corners) {
            glMultiTexCoord2f(GL_TEXTURE0, c[0], c[1]);
            glMultiTexCoord2f(GL_TEXTURE1, c[0], c[1]);
            glVertex2f(c[0] * 2 - 1, c[1] * 2 - 1);
        }
        glEnd();
        glActiveTexture(GL_TEXTURE0);
    }

    Frame readTarget(GLuint texture)
    {
        Frame frame{kWidth, kHeight, std::vector<unsigned char>(kWidth * kHeight * 4)};
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
        return frame;
    }

    Frame readWindow()
    {
        glReadBuffer(GL_BACK);
        return Frame{kWidth, kHeight, GlWindow::readPixels(0, 0, kWidth, kHeight)};
    }

    static constexpr float kMaxCoC = 12.0f;
    GLuint scenePass = 0, blurPass = 0;
    FBO target{};
    DofNearTiles nearTiles{"shader/dofgather.vert", "shader/dofneartile.frag", "shader/dofneardilate.frag"};
    DofGatherPass gather{"shader/dofgather.vert", "shader/dofgather.frag"};
};

class DofShaderTest : public DofPipeline, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(DofShaderTest, FocusedPlaneStaysSharpAndTheOtherBlursWithoutLeaks)
{
    const FocusCase& lens = GetParam();
    renderScene(lens.zFocus);
    Frame sharp = readTarget(target.texids[0]);
    renderBlur();
    Frame blurred = readWindow();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    sharp.savePng(std::string("dof_") + lens.name + "_pinhole.png");
    blurred.savePng(std::string("dof_") + lens.name + "_blurred.png");

    // Near plane on the left half of the frame, far plane on the right.
    const int boundary = kWidth / 2;
    const int nearX0 = kWidth / 8, nearX1 = boundary - 8, farX0 = boundary + 8, farX1 = kWidth * 7 / 8;
    double nearKept = blurred.edgeContrast(nearX0, nearX1) / sharp.edgeContrast(nearX0, nearX1);
    double farKept = blurred.edgeContrast(farX0, farX1) / sharp.edgeContrast(farX0, farX1);
    double sharpKept = lens.nearIsSharp ? nearKept : farKept;
    double blurKept = lens.nearIsSharp ? farKept : nearKept;
    // The blend filters in-focus pixels over their square, which softens
    // the 4-pixel stripes' edges a little.
    EXPECT_GT(sharpKept, 0.95) << "the focused plane lost edge contrast";
    EXPECT_LT(blurKept, 0.5) << "the plane out of focus kept its edges";

    // The sharp plane's hue (red near, blue far) may not show inside the
    // blurred plane further than a few pixels from the boundary: a blurred
    // background does not spread over a sharp foreground. A blurred
    // foreground does let the sharp background show through its rim, as far
    // as its own blur reaches (a circle of kMaxCoC pixels across).
    const int margin = lens.nearIsSharp ? 3 : int(kMaxCoC / 2) + 1;
    int leaks = 0;
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
        int x0 = lens.nearIsSharp ? boundary + margin : 0;
        int x1 = lens.nearIsSharp ? kWidth : boundary - margin;
        for (int x = x0; x < x1; ++x) {
            Rgb c = blurred.at(x, y);
            // The far plane has almost no red; the near plane has no more blue than green.
            bool sharpHue = lens.nearIsSharp ? c.r > 0.12f : c.b > c.g + 0.06f;
            leaks += sharpHue ? 1 : 0;
        }
    }
    EXPECT_EQ(leaks, 0) << "sharp colour spread into the blurred plane";

    if (!lens.nearIsSharp) {
        // Four pixels inside the blurred foreground a disc of radius 6 keeps
        // about a tenth of its area over the background: the far plane's
        // blue (half of its stripes) shows there, by about 0.05 over green.
        double blueOverGreen = 0;
        for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
            const Rgb c = blurred.at(boundary - 4, y);
            blueOverGreen += c.b - c.g;
        }
        blueOverGreen /= kHeight / 2;
        EXPECT_GT(blueOverGreen, 0.02) << "the sharp background does not show through the blurred foreground's rim";
    }
}

// The scene pass stores the circle of confusion that CircleOfConfusion
// defines in target 0's alpha, and target 1 holds the same pixel, for lens
// values in the lens
// and out of it: at and beyond the focus distance, at and below zero, and
// caps of zero and below.
TEST_F(DofPipeline, ScenePassStoresTheDefinedCircleOfConfusion)
{
    const LensValues lenses[] = {
        {4, 15, 12, 10, 3},      {14.9f, 15, 12, 10, 3}, {15, 15, 12, 10, 3}, {20, 15, 12, 10, 3},   {0, 15, 12, 10, 3},
        {-0.08f, 15, 12, 10, 3}, {4, 15, 0, 10, 3},      {4, 15, -5, 10, 3},  {4, -9.2f, 12, 10, 3},
    };
    const float depths[] = {2, 8, 14, 16, 30, 90};
    static const unsigned char grey[3] = {128, 128, 128};
    const GLuint texture = stripeTexture(grey, grey, 4);
    for (const LensValues& lens : lenses) {
        for (float depth : depths) {
            SCOPED_TRACE(::testing::Message() << "focalLen " << lens.focalLen << ", Zfocus " << lens.Zfocus
                                              << ", maxCoC " << lens.maxCoC << ", depth " << depth);
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.frame);
            const GLenum buffers[2] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT};
            glDrawBuffers(2, buffers);
            glViewport(0, 0, kWidth, kHeight);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            sendSceneUniforms(lens.Zfocus);
            uniform1f(scenePass, "focalLen", lens.focalLen);
            uniform1f(scenePass, "maxCoC", lens.maxCoC);
            uniform1f(scenePass, "Dlens", lens.Dlens);
            uniform1f(scenePass, "scale", lens.scale);
            drawRectangle(texture, -depth, depth, depth, depth);

            const float expected = CircleOfConfusion(lens).encoded(depth) * 255.0f;
            unsigned char pixel[4], copy[4];
            glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
            glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            EXPECT_NEAR(pixel[3], expected, 0.51f) << "target 0, alpha";
            glReadBuffer(GL_COLOR_ATTACHMENT1_EXT);
            glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, copy);
            EXPECT_EQ(std::vector<unsigned char>(copy, copy + 4), std::vector<unsigned char>(pixel, pixel + 4))
                << "target 1";
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Focus, DofShaderTest,
                         ::testing::Values(FocusCase{"near_in_focus", kNearDepth, true},
                                           FocusCase{"far_in_focus", kFarDepth, false}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
