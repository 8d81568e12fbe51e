// The scene in a real window and context: resources after init(), GL state
// and uniforms after a frame, pixels read back, and the failure paths.
#include "GlWindow.h"

#include "Box.h"
#include "GlobalMatrices.h"
#include "RunFolderCopy.h"
#include "Scene.h"
#include "SceneState.h"
#include "Shaderprogram.h"
#include "Shell.h"
#include "StdCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The window, the scene's screen size and the expected values all use this size; its aspect, 1280
// / 800 = 1.6, returns in the projection checks.
const int kWidth = 1280;
const int kHeight = 800;

// The back buffer, top row first.
PngImage readBackBuffer() { return GlWindow::captureBuffer(kWidth, kHeight, GL_BACK); }

// A channel must exceed 8 of 255, so almost black pixels still count as black.
bool lit(const PngImage::Rgba& p) { return p[0] > 8 || p[1] > 8 || p[2] > 8; }

// Pixels farther than `border` from the image's edge that are not black.
long litInside(const PngImage& image, int border)
{
    // Each lit pixel adds one, since a true bool converts to 1. With border 2 a 1280 x 800 image
    // has 1276 * 796 = 1015696 candidates.
    long count = 0;
    for (int y = border; y < image.height() - border; ++y)
        for (int x = border; x < image.width() - border; ++x)
            count += lit(image.pixel(x, y));
    return count;
}

// Reads back what the linked program holds. `count` must cover all components of the uniform, 16
// for a mat4, because glGetUniformfv writes as many floats as the uniform's type has.
std::vector<float> uniformValues(GLuint program, const char* name, int count)
{
    // The odd filler makes a failed lookup show up in the caller's comparison as well, where zeros
    // could pass for a sent value.
    std::vector<float> values(std::size_t(count), -12345.0f);
    const GLint location = glGetUniformLocation(program, name);
    // The location is also -1 for a declared uniform that the linker dropped as unused, so only
    // uniforms the shader really uses can be asked for.
    EXPECT_NE(location, -1) << name;
    if (location != -1)
        glGetUniformfv(program, location, values.data());
    return values;
}

// Starts from -1, which no caller expects, so a uniform that was not found cannot pass for sampler
// unit 0.
int uniformInt(GLuint program, const char* name)
{
    GLint value = -1;
    const GLint location = glGetUniformLocation(program, name);
    EXPECT_NE(location, -1) << name;
    if (location != -1)
        glGetUniformiv(program, location, &value);
    return value;
}

// Asks about level 0 of whatever GL_TEXTURE_2D is bound on the active unit, so the caller has to
// bind the texture first.
void expectBoundTexture(GLint width, GLint height, GLint internalFormat)
{
    GLint w = 0, h = 0, format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(format, internalFormat);
}

// Transposed inverse of an affine matrix, computed independently of Matrix.
std::vector<double> normalMatrixOf(const float* m)
{
    // The array is column-major: the first row of the 3x3 block is m[0], m[4], m[8], and the
    // translation sits in m[12] to m[14].
    const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], k = m[10];
    // Expansion along the first row. The matrix must be invertible, as every element of the
    // inverse is divided by this value.
    const double det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    // Rows of the inverse 3x3 block.
    const double inv[3][3] = {{(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det},
                              {(f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det},
                              {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    const double t[3] = {m[12], m[13], m[14]};
    // For x' = Mx + t the inverse is x = M⁻¹x' - M⁻¹t, so the inverse's translation is the negated
    // product of the inverse block and t.
    double invT[3];
    for (int r = 0; r < 3; ++r)
        invT[r] = -(inv[r][0] * t[0] + inv[r][1] * t[1] + inv[r][2] * t[2]);
    // Column-major storage of the transpose: element (row r, col c) = inverse(c, r).
    std::vector<double> out(16, 0.0);
    // Row r, column c of the result is stored at 4 * c + r; for r = 0, c = 1 that is out[4] =
    // inv[1][0]. Elements 12 to 14 stay 0, because the inverse's bottom row is 0 0 0 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[std::size_t(4 * c + r)] = inv[c][r];
    for (int r = 0; r < 3; ++r)
        out[std::size_t(r * 4 + 3)] = invT[r];  // bottom row of the transpose
    out[15] = 1;
    return out;
}

// Fixture that gives each test its own window, context and scene. SetUp() only constructs the
// scene; a test that needs its GL resources calls startScene() first.
class SceneGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp() at once, and GoogleTest then skips the test body but
        // still runs TearDown(), where resetting an empty pointer does nothing.
        ASSERT_TRUE(Shell::InitVideo());
        ASSERT_NE(Shell::OpenWindow({kWidth, kHeight, true, 4}), nullptr);
        scene = std::make_unique<Scene>();
    }
    void TearDown() override
    {
        // The scene goes first, so its destructor runs while SDL's window and context still exist.
        scene.reset();
        SDL_Quit();
    }
    // prepare(), setScreen, init(), as the facade does; the lines it wrote.
    std::vector<std::string> startScene(bool* ok = nullptr)
    {
        // Captures only within this function, so a test can start a capture of its own afterwards.
        StdCapture capture;
        scene->prepare();
        scene->setScreen(kWidth, kHeight);
        // With `ok` the caller judges the result itself, which the failure tests need; without it
        // a failed init() fails the test here.
        const bool result = scene->init();
        if (ok)
            *ok = result;
        else
            EXPECT_TRUE(result);
        // All stdout lines come first and the marked stderr lines after them, so the order between
        // the two streams is not kept.
        std::vector<std::string> lines = capture.outLines();
        for (const std::string& line : capture.errLines())
            lines.push_back("stderr: " + line);
        return lines;
    }

    std::unique_ptr<Scene> scene;
};

TEST_F(SceneGl, StartUpLinesAndTexturesInOrder)
{
    const std::vector<std::string> lines = startScene();
    // Guards the indexing below. The exact count is checked last, so surplus output still gets its
    // first nine lines compared.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "____ Scene: Scene prepare");
    // rfind with position 0 tests for a prefix, which leaves the rest of the version number open.
    EXPECT_EQ(lines[1].rfind("____ Scene: Using GLEW 2.", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "____ Scene: Scene init");
    EXPECT_EQ(lines[3], "Scene: load textures");
    // One line for each of five textures, at indices 4 to 8.
    for (std::size_t i = 4; i < 9; ++i)
        EXPECT_EQ(lines[i], "Texture: RGB");
    EXPECT_EQ(lines.size(), 9u);
}

TEST_F(SceneGl, FramebufferHasTwoScreenSizedColourTexturesAndDepth)
{
    startScene();
    for (GLuint texture : fbo.texids) {
        glBindTexture(GL_TEXTURE_2D, texture);
        expectBoundTexture(kWidth, kHeight, GL_RGBA);
    }
    // Two attachments sharing one texture would pass the size checks above, so the names are
    // compared too.
    EXPECT_NE(fbo.texids[0], fbo.texids[1]);
    // The parameter queries act on the bound renderbuffer, as the status and attachment queries
    // further down act on the bound framebuffer.
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, fbo.depth);
    GLint width = 0, height = 0, depthBits = 0;
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_WIDTH_EXT, &width);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_HEIGHT_EXT, &height);
    glGetRenderbufferParameterivEXT(GL_RENDERBUFFER_EXT, GL_RENDERBUFFER_DEPTH_SIZE_EXT, &depthBits);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    // A lower bound, since an implementation may give more depth bits than were asked for.
    EXPECT_GE(depthBits, 24);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fbo.frame);
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    // Zero means nothing is attached, so each attachment point must name its own texture, in the
    // order of fbo.texids.
    GLint attached[2] = {0, 0};
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &attached[0]);
    glGetFramebufferAttachmentParameterivEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1_EXT,
                                             GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_EXT, &attached[1]);
    EXPECT_EQ(GLuint(attached[0]), fbo.texids[0]);
    EXPECT_EQ(GLuint(attached[1]), fbo.texids[1]);
}

TEST_F(SceneGl, InitialViewAndAttributeLocations)
{
    startScene();
    // Elements 12 to 14 are the translation column, so the start transform moves by (0, -5, -15).
    const float* t = transm.c_array();
    EXPECT_FLOAT_EQ(t[12], 0);
    EXPECT_FLOAT_EQ(t[13], -5);
    EXPECT_FLOAT_EQ(t[14], -15);
    EXPECT_FLOAT_EQ(t[0], 1);
    EXPECT_FLOAT_EQ(viewm.c_array()[13], -5);

    const GLuint program = firstshader->programID();
    // The locations must be 0, 1 and 2: the tests that check for disabled arrays loop over exactly
    // these indices.
    EXPECT_EQ(glGetAttribLocation(program, "a_Vertex"), 0);
    EXPECT_EQ(glGetAttribLocation(program, "a_TexCoord0"), 1);
    EXPECT_EQ(glGetAttribLocation(program, "a_Normal"), 2);
    GLint linked = 0;
    glGetProgramiv(secondshader->programID(), GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
}

TEST_F(SceneGl, FrameLeavesArraysOffAndSendsItsUniforms)
{
    startScene();
    // Three different values, so that two swapped lens uniforms would be noticed below: 6 arrives
    // as focalLen, 7 as Zfocus and 8 as maxCoC.
    scene->changeLensSettings(6, 7, 8);
    // A zero time step draws a frame without moving the timeline on.
    scene->prepare(0.0f);
    scene->render();

    for (GLuint index = 0; index < 3; ++index) {
        // Preset to the wrong answer, so a query that writes nothing fails the check; the -1
        // presets below serve the same purpose.
        GLint enabled = 1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << index;
    }
    GLint activeUnit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    // The frame ends with unit 1 active. Code that binds a texture afterwards has to select its
    // unit first.
    EXPECT_EQ(activeUnit, GL_TEXTURE1);
    // The objects' textures on unit 0 keep their own filtering in the next frame.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
        glActiveTexture(unit);
        GLint sampler = -1;
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        EXPECT_EQ(sampler, 0) << unit;
    }
    GLint boundFramebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &boundFramebuffer);
    EXPECT_EQ(boundFramebuffer, 0);

    const GLuint first = firstshader->programID();
    EXPECT_EQ(uniformInt(first, "texture0"), 0);
    // Exact comparison works here because the uniform holds the very floats that were sent, with
    // no arithmetic in between.
    EXPECT_EQ(uniformValues(first, "material_ambient", 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(uniformValues(first, "material_diffuse", 4), (std::vector<float>{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(uniformValues(first, "material_specular", 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(uniformValues(first, "material_emissive", 4), (std::vector<float>{0, 0.6f, 0, 1}));
    EXPECT_EQ(uniformValues(first, "material_shininess", 1)[0], 100.0f);
    EXPECT_EQ(uniformValues(first, "light0.ambient", 4), (std::vector<float>{0.4f, 0.4f, 0.4f, 1}));
    EXPECT_EQ(uniformValues(first, "light0.diffuse", 4), (std::vector<float>{1, 1, 0, 1}));
    EXPECT_EQ(uniformValues(first, "light0.specular", 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(uniformValues(first, "light0.constant_attenuation", 1)[0], 0.5f);
    EXPECT_EQ(uniformValues(first, "light0.linear_attenuation", 1)[0], 0.1f);
    EXPECT_EQ(uniformValues(first, "light0.quadratic_attenuation", 1)[0], 0.01f);
    // The light moves with time, so its z is taken from the scene instead of being a constant.
    EXPECT_EQ(uniformValues(first, "light0.position", 4), (std::vector<float>{0.5f, 0.5f, scene->lightZ(), 1}));
    EXPECT_EQ(uniformValues(first, "focalLen", 1)[0], 6.0f);
    EXPECT_EQ(uniformValues(first, "Zfocus", 1)[0], 7.0f);
    EXPECT_EQ(uniformValues(first, "maxCoC", 1)[0], 8.0f);
    EXPECT_EQ(uniformValues(first, "Dlens", 1)[0], 5.0f);
    EXPECT_EQ(uniformValues(first, "scale", 1)[0], 3.0f);
    // "sceneRange" is sent as well; the scene program has no use for it.
    const std::vector<float> projection = uniformValues(first, "projection_matrix", 16);
    // cot(35 degrees) / aspect, that is a vertical field of view of 70 degrees: 1.42815 / 1.6 =
    // 0.89259.
    EXPECT_NEAR(projection[0], 1.0f / std::tan(35.0f * 3.14159265f / 180.0f) / 1.6f, 1e-5f);
    // Row 3, column 2 is -1 in a perspective matrix, which makes w equal to -z; an orthographic
    // one has 0 there.
    EXPECT_EQ(projection[11], -1.0f);

    const GLuint second = secondshader->programID();
    EXPECT_EQ(uniformValues(second, "Width", 1)[0], float(kWidth));
    EXPECT_EQ(uniformValues(second, "Height", 1)[0], float(kHeight));
    EXPECT_EQ(uniformValues(second, "maxCoC", 1)[0], 8.0f);
    // The second pass reads two textures, so its samplers must point at different units.
    EXPECT_EQ(uniformInt(second, "texture0"), 0);
    EXPECT_EQ(uniformInt(second, "texture1"), 1);
    // GL keeps an error flag until it is read, so this also covers earlier calls, the queries
    // above included.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(SceneGl, ShapeSendsTheTransposedInverseOfTheView)
{
    startScene();
    Box box;
    box.initialize(firstshader);
    // The program has to be current before box.render(), because glUniform calls write to the
    // program in use.
    firstshader->bindShader();
    viewm.LoadIdentity();
    viewm.Rotate(30, 0, 1, 0);
    viewm.Rotate(-20, 1, 0, 0);
    // The uneven scale matters: for a pure rotation the transposed inverse equals the rotation
    // itself, and a plain copy of the view would pass. The translation fills the bottom row in the
    // same way.
    viewm.Scale(2, 1, 0.5f);
    viewm.Translate(1, -2, 3);
    box.render();

    const std::vector<double> expected = normalMatrixOf(viewm.c_array());
    const std::vector<float> sent = uniformValues(firstshader->programID(), "normal_matrix", 16);
    for (int i = 0; i < 16; ++i) {
        // Both the global matrix and the uniform are compared, so a right result that is never
        // sent is caught as well.
        EXPECT_NEAR(norm.c_array()[i], expected[std::size_t(i)], 1e-5) << i;
        EXPECT_NEAR(sent[std::size_t(i)], expected[std::size_t(i)], 1e-5) << i;
    }
    for (GLuint index = 0; index < 3; ++index) {
        GLint enabled = 1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << index;
    }
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, box.normalBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // Sizes are in bytes: 24 corners of three 4-byte floats make 288, and 24 texture coordinates
    // of two floats make 192.
    EXPECT_EQ(size, 24 * 12);
    glBindBuffer(GL_ARRAY_BUFFER, box.texCoordBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 24 * 8);
}

// Drawn as lines, the scene still shows through the lens: its lines cover a
// good share of the window, but far from all of it (not a black window with
// the quad's outline, nor a filled frame), and the polygon mode is the
// scene's again after the frame.
TEST_F(SceneGl, WireframeShowsTheScenesLinesThroughTheLens)
{
    startScene();
    // A few short steps first, so that the picture read back is not just the very first frame.
    for (int frame = 0; frame < 3; ++frame) {
        scene->prepare(0.01f);
        scene->render();
    }
    const PngImage filled = readBackBuffer();
    filled.write("dofdemo_frame.png");
    // The border of 2 leaves out the window's edge, where the outline of a screen-filling quad
    // would be counted.
    const long filledCount = litInside(filled, 2);
    // Half of 1280 * 800 is 512000 pixels.
    EXPECT_GT(filledCount, long(kWidth) * kHeight / 2) << "most of the frame shows the scene";

    scene->toWireframe(true);
    // Rendered without another prepare(), so no time is added between the filled and the wireframe
    // picture.
    scene->render();
    const PngImage wire = readBackBuffer();
    wire.write("dofdemo_wireframe.png");
    // Two elements, because the query may return one mode for front faces and one for back faces.
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    const long wireCount = litInside(wire, 2);
    // A fiftieth of the window is 20480 pixels, more than a few stray lines would light.
    EXPECT_GT(wireCount, long(kWidth) * kHeight / 50) << "the scene's lines show inside the window";
    EXPECT_LT(wireCount, filledCount / 2) << "the scene is drawn as lines, not filled";

    scene->toWireframe(false);
    scene->render();
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_GT(litInside(readBackBuffer(), 2), long(kWidth) * kHeight / 2) << "filled again";
}

TEST_F(SceneGl, ResizeKeepsTheFramebufferAndUsesTheStoredSize)
{
    startScene();
    // Reset to identity, so the values checked below can only come from onResize().
    projm.LoadIdentity();
    scene->onResize(640, 200);
    // The call passes 640 x 200, an aspect of 3.2, yet the expected 1.6 belongs to the stored 1280
    // x 800.
    EXPECT_NEAR(projm.c_array()[5] / projm.c_array()[0], 1.6f, 1e-5f);
    // This is -2fn / (f - n) for near 1 and far 50, about -2.0408.
    EXPECT_NEAR(projm.c_array()[14], -2.0f * 50 / 49, 1e-5f);
    glBindTexture(GL_TEXTURE_2D, fbo.texids[0]);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, kWidth);
}

TEST_F(SceneGl, IncompleteFramebufferIsReported)
{
    // A full start first: the framebuffer calls need a context and the entry points GLEW loads.
    startScene();
    FBO empty = {0, 0, {0, 0}};
    StdCapture capture;
    // Attachments of size 0 x 0 can never make a complete framebuffer, so the failure does not
    // depend on the driver.
    EXPECT_FALSE(scene->InitializeFBO(&empty, 0, 0));
    const std::vector<std::string> lines = capture.errLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("FramebufferStatus: ", 0), 0u) << lines[0];
    scene->DeleteFBO(&empty);
}

// A screen taller than any texture, renderbuffer or viewport of the test
// machine's implementation (16384) exceeds its limits: init() names them
// and stops before it makes a program, a texture or a framebuffer.
TEST_F(SceneGl, LimitsBelowTheScreenStopInitBeforeAnythingIsMade)
{
    // Does the steps of startScene() itself, because the height differs and the two streams are
    // checked apart.
    StdCapture capture;
    scene->prepare();
    scene->setScreen(kWidth, 100000);
    EXPECT_FALSE(scene->init());
    const std::vector<std::string> err = capture.errLines();
    // The announcement of init() is the last line, so it never reached "Scene: load textures".
    EXPECT_EQ(capture.outLines().back(), "____ Scene: Scene init");
    ASSERT_EQ(err.size(), 3u);
    // Each limit is looked for in all three lines, so the order of the messages is free.
    for (const char* limit : {"GL_MAX_TEXTURE_SIZE", "GL_MAX_RENDERBUFFER_SIZE_EXT", "GL_MAX_VIEWPORT_DIMS"})
        EXPECT_TRUE(std::any_of(err.begin(), err.end(), [limit](const std::string& line) {
            return line.rfind("Scene: Error: OpenGL offers ", 0) == 0 && line.find(limit) != std::string::npos;
        })) << limit;
    EXPECT_EQ(firstshader->programID(), 0u);
    EXPECT_EQ(GlWindow::getInteger(GL_FRAMEBUFFER_BINDING_EXT), 0);
    // glIsTexture is true only for a name that has been bound, so this probes the low names a
    // driver usually hands out first.
    for (GLuint name = 1; name < 16; ++name)
        EXPECT_FALSE(glIsTexture(name)) << name;
}

// Image files that cannot be read. Every kind of readable PNG file is in
// TextureKindGlTest.
class TextureGl : public SceneGl {
protected:
    void SetUp() override
    {
        SceneGl::SetUp();
        // Keeps the start-up lines out of the test output; the capture ends with SetUp(), before
        // the tests make their own.
        StdCapture quiet;
        scene->prepare();
    }
    TempDir dir;
};

TEST_F(TextureGl, UnreadableImageIsReportedWithoutATexture)
{
    dir.write("broken.png", "not an image");
    // The first file was never written and the second is no PNG, so both the open and the decode
    // failure are covered.
    for (const std::string& file : {dir.path("missing.png"), dir.path("broken.png")}) {
        StdCapture capture;
        // 0 is never the name of a texture, so callers can test the result for failure.
        EXPECT_EQ(scene->loadTexture_SDL(file), 0u);
        EXPECT_EQ(capture.err(), "Scene: Could not load texture: " + file + "\n");
        EXPECT_EQ(capture.out(), "");
    }
}

// Runs init() in a copy of the run folder with some files taken away.
class SceneFailureGl : public SceneGl {
protected:
    // As a member it is built before SetUp() and destroyed after TearDown(), so the copy outlasts
    // the scene that runs in it.
    RunFolderCopy run;
};

TEST_F(SceneFailureGl, MissingFilesMakeInitFailWithTheirReason)
{
    // The texture reason carries the "stderr: " prefix that startScene() adds, while the shader
    // reasons are expected on stdout. `texturesTried` tells whether init() got as far as loading
    // textures.
    const struct {
        const char* removed;
        const char* reason;
        bool texturesTried;
    } cases[] = {
        {"shader/firstshader.frag", "Scene: Could not initialize first shaders", false},
        {"shader/secondshader.vert", "Scene: Could not initialize second shaders", false},
        {"data/ground.png", "stderr: Scene: Could not load texture: data/ground.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Brings back the file the previous case removed, so that exactly one is missing each
        // time.
        run.restore();
        fs::remove(run.path(c.removed));
        scene.reset();  // one scene at a time: it owns the file-level programs
        // Assigning without the reset above would construct the new scene before the old one is
        // destroyed.
        scene = std::make_unique<Scene>();
        bool ok = true;
        const std::vector<std::string> lines = startScene(&ok);
        EXPECT_FALSE(ok);
        // Matches whole lines, not parts of them.
        const auto has = [&lines](const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        EXPECT_TRUE(has(c.reason));
        // For the first case this is "stderr: Shaderprogram: Could not load shader:
        // shader/firstshader.frag".
        EXPECT_TRUE(
            has(std::string("stderr: ")
                + (c.texturesTried ? "Scene: Could not load texture: " : "Shaderprogram: Could not load shader: ")
                + c.removed));
        // A shader failure must end init() before the texture stage begins.
        EXPECT_EQ(has("Scene: load textures"), c.texturesTried);
    }
}

}  // namespace
