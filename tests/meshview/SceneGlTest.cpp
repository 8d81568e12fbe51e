/*
 * Runs the program's scene in a GL window and checks it from outside: by the lines it logs, the
 * uniforms of the current program, the GL state and the pixels drawn. The fixture works in a
 * scratch folder, because the scene looks for its texture relative to the working directory.
 * Drawing needs prepare(), init() and setScreen() in that order, which initScene does; a render()
 * then draws one frame and turns the cube one degree further.
 */
#include "GlTest.h"
#include "PngWriter.h"
#include "ResourceRoot.h"
#include "Scene.h"
#include "StdCapture.h"
#include "TempDir.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// One object shared by all tests that run in the same process.
extern Scene scene;

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Matrix16 = std::array<float, 16>;

// Also the screen size given to the scene, so the expected aspect is 4 / 3.
const int kWidth = 400;
const int kHeight = 300;
const char* const kTexture = "meshview.app/Contents/Resources/texture1.png";

// Runs the scene in a scratch working directory that holds the bundle
// texture, or lacks it when asked to.
class SceneTest : public GlTest {
protected:
    SceneTest() : GlTest(kWidth, kHeight) {}

    void SetUp() override
    {
        GlTest::SetUp();
        // The working directory belongs to the whole process, so it is remembered for TearDown.
        m_previousDir = fs::current_path();
        fs::current_path(m_dir.path(""));
    }
    void TearDown() override
    {
        // Done before the members are destroyed, so the process has left the scratch folder by the
        // time m_dir goes.
        fs::current_path(m_previousDir);
        GlTest::TearDown();
    }

    static void writeTexture()
    {
        fs::create_directories(fs::path(kTexture).parent_path());
        std::vector<std::uint16_t> samples;
        // Red rises and blue falls from pixel to pixel: the first is (0, 128, 255), the last (240,
        // 128, 15).
        for (int i = 0; i < 4 * 4; ++i)
            samples.insert(samples.end(), {std::uint16_t(16 * i), 128, std::uint16_t(255 - 16 * i)});
        PngWriter(4, 4, PNG_COLOR_TYPE_RGB, 8).samples(samples).write(kTexture);
    }

    // A scene ready to draw, as the facade leaves it.
    void initScene()
    {
        writeTexture();
        // Must exist before prepare(), which already logs the first line.
        StdCapture capture;
        scene.prepare();
        ASSERT_TRUE(scene.init());
        scene.setScreen(kWidth, kHeight);
        m_initLines = capture.outLines();
    }

    static Matrix16 uniformMatrix(const char* name)
    {
        // Reads from whichever program is current, so the scene must have left its own in use. The
        // 16 floats come column by column, which puts a translation in elements 12 to 14.
        const GLuint program = GLuint(GlWindow::getInteger(GL_CURRENT_PROGRAM));
        Matrix16 m{};
        const GLint location = glGetUniformLocation(program, name);
        EXPECT_GE(location, 0) << name;
        glGetUniformfv(program, location, m.data());
        return m;
    }

    // The cube's angle in degrees from the model-view matrix.
    static double cubeAngle()
    {
        const Matrix16 m = uniformMatrix("modelview_matrix");
        // A turn about z has its cosine in element 0 and its sine in element 1. atan2 gives -180
        // to 180, so 270 degrees arrives as -90 and is raised by 360. The limit is -0.5 and not 0,
        // so that an angle of 0 with a small rounding error does not become 360.
        double degrees = std::atan2(m[1], m[0]) * 180.0 / M_PI;
        return degrees < -0.5 ? degrees + 360.0 : degrees;
    }

    Lines m_initLines;
    TempDir m_dir;
    fs::path m_previousDir;
};

TEST_F(SceneTest, InitLogsEachStageAndLeavesOnlyTheProgramAlive)
{
    initScene();
    const std::string root = ResourceRoot::Folder();
    // Each line: fixed text, then (for counts and timings) a number and a suffix.
    const struct {
        std::string text;
        bool number;
        const char* suffix;
    } expected[] = {
        {"____ Scene: Scene prepare", false, ""},
        {"____ Scene: Scene init", false, ""},
        {"Scene: load textures", false, ""},
        {"Texture: _ID:0 - unit:0", false, ""},
        {std::string("Texture: Loading ") + kTexture, false, ""},
        {"Scene: load models", false, ""},
        {"Mesh: Loading " + root + "/models/cat.ply", false, ""},
        {"Vertices: ", true, ""},
        {"Properties: ", true, ""},
        {"Triangles: ", true, ""},
        {"Mesh: PLY loading: ", true, "ms"},
        {"Mesh: Tangents calculations (with classes): ", true, "ms"},
    };
    // Stops the test on a wrong count, as the loop below indexes both lists together.
    ASSERT_EQ(m_initLines.size(), std::size(expected)) << ::testing::PrintToString(m_initLines);
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& e = expected[i];
        const std::string& line = m_initLines[i];
        if (!e.number) {
            EXPECT_EQ(line, e.text);
            continue;
        }
        const std::string suffix = e.suffix;
        // Strictly longer, so at least one character is left for the number and the lengths below
        // cannot wrap round. In "Mesh: PLY loading: 12ms" the text takes 19 characters and the
        // suffix 2, which leaves "12".
        ASSERT_GT(line.size(), e.text.size() + suffix.size()) << line;
        EXPECT_EQ(line.substr(0, e.text.size()), e.text);
        EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix);
        const std::string number = line.substr(e.text.size(), line.size() - e.text.size() - suffix.size());
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
    }

    const GLuint program = GLuint(GlWindow::getInteger(GL_CURRENT_PROGRAM));
    ASSERT_NE(program, 0u);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_EQ(glGetAttribLocation(program, "a_Vertex"), 0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 0.3f);
    EXPECT_FLOAT_EQ(clear[1], 0.9f);
    EXPECT_FLOAT_EQ(clear[2], 0.5f);
    // The texture and the model's buffers were released when init() ended.
    for (GLuint name = 1; name < 16; ++name) {
        // Both calls are true only for names of existing objects, so the low names can be probed
        // without knowing which were used.
        EXPECT_FALSE(glIsTexture(name)) << name;
        EXPECT_FALSE(glIsBuffer(name)) << name;
    }
    EXPECT_TRUE(GlWindow::errors().empty());
}

TEST_F(SceneTest, UnreadableTextureEndsInitBeforeTheModel)
{
    fs::create_directories(fs::path(kTexture).parent_path());
    // The file is there but is no image, so loading fails while decoding and not while searching.
    m_dir.write(kTexture, "not an image");
    StdCapture capture;
    scene.prepare();
    try {
        scene.init();
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Texture::Load - loading error");
    }
    const Lines lines = capture.outLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Scene: load textures");
    // The loading line is the last one, so the model stage was never reached.
    EXPECT_EQ(lines.back(), std::string("Texture: Loading ") + kTexture);
    EXPECT_FALSE(glIsTexture(1));
}

TEST_F(SceneTest, TextureMissingFromTheWorkingFolderIsReadFromTheResourceFolder)
{
    // The texture is deliberately not written here, unlike in initScene.
    StdCapture capture;
    scene.prepare();
    ASSERT_TRUE(scene.init());
    const Lines lines = capture.outLines();
    const auto loading = std::find(lines.begin(), lines.end(), "Texture: Loading " + ResourceRoot::Path(kTexture));
    EXPECT_NE(loading, lines.end());
    // Searching on from the loading line also checks the order. If that line is missing, this
    // search starts at the end and fails as well.
    EXPECT_NE(std::find(loading, lines.end(), "Scene: load models"), lines.end());
}

TEST_F(SceneTest, CubeTurnsOneDegreePerFrameAndWrapsAfterAFullTurn)
{
    initScene();
    // The first frame is drawn at 0, so frame n shows n - 1 degrees and frame 361 is back at 0.
    // The frame count runs on between checkpoints, so they must be in rising order.
    const struct {
        int frame;
        double angle;
    } checkpoints[] = {{1, 0}, {2, 1}, {91, 90}, {360, 359}, {361, 0}, {362, 1}};
    int frame = 0;
    for (const auto& c : checkpoints) {
        while (frame < c.frame) {
            scene.render();
            ++frame;
        }
        EXPECT_NEAR(cubeAngle(), c.angle, 1e-3) << "frame " << c.frame;
        const Matrix16 m = uniformMatrix("modelview_matrix");
        // The turn must leave the cube's shift along x and its z axis untouched.
        EXPECT_FLOAT_EQ(m[12], 1.0f);
        EXPECT_FLOAT_EQ(m[13], 0.0f);
        EXPECT_FLOAT_EQ(m[10], 1.0f);
    }
}

TEST_F(SceneTest, EveryFrameSendsProjectionAndLight)
{
    initScene();
    scene.render();
    const Matrix16 projection = uniformMatrix("projection_matrix");
    // Half of a 175 degree field of view. With near 0.1 and far 10, element 10 is -(10 + 0.1) /
    // (10 - 0.1) and element 14 is -2 * 10 * 0.1 / (10 - 0.1).
    const double f = 1.0 / std::tan(87.5 * M_PI / 180.0);
    const double aspect = double(kWidth) / kHeight;
    EXPECT_NEAR(projection[0], f / aspect, 1e-5);
    EXPECT_NEAR(projection[5], f, 1e-5);
    EXPECT_NEAR(projection[10], -10.1 / 9.9, 1e-5);
    EXPECT_NEAR(projection[11], -1.0, 1e-6);
    EXPECT_NEAR(projection[14], -2.0 / 9.9, 1e-5);
    EXPECT_NEAR(projection[15], 0.0, 1e-6);

    const Matrix16 light = uniformMatrix("lightDir");
    const Matrix16 expected = {0, 0, 4, 1, 0.2f, 0.2f, 0.2f, 0.2f, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(light, expected);
}

TEST_F(SceneTest, ViewAndProjectionChangesLogAndLastOneFrame)
{
    initScene();
    StdCapture capture;
    scene.changeProjection(45, 2, 1, 100);
    scene.changeView(0.5f, -1, 2.25f);
    // The changed view reaches the program at once, without a frame being drawn.
    EXPECT_NEAR(uniformMatrix("modelview_matrix")[14], 2.25f, 1e-6);
    EXPECT_EQ(capture.outLines(), (Lines{"Scene: _fovY: 45", "Scene: _aspect: 2", "Scene: _zNear: 1",
                                         "Scene: _zFar: 100", "_x: 0.5", "_y: -1", "_z: 2.25"}));
    scene.render();
    // The frame builds its matrices afresh, so neither the 2.25 nor the changed projection is
    // left.
    EXPECT_NEAR(uniformMatrix("modelview_matrix")[14], 0.0f, 1e-6);
    EXPECT_NEAR(uniformMatrix("projection_matrix")[5], 1.0 / std::tan(87.5 * M_PI / 180.0), 1e-5);
}

TEST_F(SceneTest, ProjectionChangeUsesTheScreenAspect)
{
    initScene();
    scene.render();
    const Matrix16 before = uniformMatrix("projection_matrix");
    {
        StdCapture capture;
        // At 90 degrees the factor for y is 1 / tan 45 = 1, so element 5 stays. Element 0 is
        // scaled by 300 / 400 = 0.75, where the passed aspect of 2 would have given 0.5.
        scene.changeProjection(90, 2, 1, 3);
    }
    const Matrix16 after = uniformMatrix("projection_matrix");
    // A 90-degree perspective multiplies element 0 by 1 / aspect of the screen.
    EXPECT_NEAR(after[0], before[0] * double(kHeight) / kWidth, 1e-5);
    EXPECT_NEAR(after[5], before[5], 1e-5);
}

// Colours of the six faces, as drawCube gives them.
const std::array<std::array<float, 3>, 6> kFaceColours = {{
    {0, 1, 0},
    {1, 0.5f, 0},
    {1, 0, 0},
    {1, 1, 0},
    {0.5f, 0.5f, 0.5f},
    {1, 0, 1},
}};

// Index of the face colour a lit pixel shows (lighting scales a colour, the
// highlight adds white), or -1 when none is close.
int faceOf(const std::uint8_t* rgb)
{
    int best = -1;
    // Also the limit for a match: a face must come closer than this to count.
    double bestDistance = 0.15;
    // At least 1, so a black pixel does not divide by zero; it ends at distance 1 from every face
    // and gives -1.
    const double maxChannel = std::max({rgb[0], rgb[1], rgb[2], std::uint8_t(1)});
    for (size_t face = 0; face < kFaceColours.size(); ++face) {
        const auto& c = kFaceColours[face];
        const double cMax = std::max({c[0], c[1], c[2]});
        double distance = 0;
        // Both colours are scaled to a brightest channel of 1, which takes out the lighting: (100,
        // 50, 0) becomes (1, 0.5, 0), the second face. The background (0.3, 0.9, 0.5) becomes
        // about (0.33, 1, 0.56) and is near none.
        for (int i = 0; i < 3; ++i)
            distance = std::max(distance, std::abs(rgb[i] / maxChannel - c[i] / cMax));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(face);
        }
    }
    return best;
}

TEST_F(SceneTest, RenderedCubeShowsItsFaceColoursAndTurns)
{
    initScene();
    glViewport(0, 0, kWidth, kHeight);
    scene.render();
    const std::vector<std::uint8_t> first = window().readPixels(0, 0, kWidth, kHeight);
    std::array<int, 6> faceCounts{};
    // Four bytes for each pixel.
    for (size_t p = 0; p < first.size(); p += 4) {
        const int face = faceOf(&first[p]);
        if (face >= 0)
            ++faceCounts[face];
    }
    // At angle 0 the eye sits on the x = -1 face: the far face (yellow) is
    // ahead, the top (green), bottom (orange) and x = 1 side (magenta) around.
    for (int face : {0, 1, 3, 5})
        EXPECT_GT(faceCounts[face], 100) << "face " << face + 1;
    // The middle of the far face lies one unit right of the line of sight.
    const double f = 1.0 / std::tan(87.5 * M_PI / 180.0);
    // f is about 0.0437, and times 300 / 400 that is 0.0327 of the half width, so the column is
    // 206, just right of the middle.
    const int farFaceX = int(kWidth / 2.0 * (1.0 + f * kHeight / kWidth));
    const std::array<std::uint8_t, 4> farFace = window().pixel(farFaceX, kHeight / 2);
    EXPECT_EQ(faceOf(farFace.data()), 3);

    for (int frame = 0; frame < 30; ++frame)
        scene.render();
    const std::vector<std::uint8_t> later = window().readPixels(0, 0, kWidth, kHeight);
    size_t changed = 0;
    // Adds one for each pixel whose red, green or blue differs; alpha is left out.
    for (size_t p = 0; p < first.size(); p += 4)
        changed += first[p] != later[p] || first[p + 1] != later[p + 1] || first[p + 2] != later[p + 2];
    // A tenth of the 120000 pixels.
    EXPECT_GT(changed, first.size() / 4 / 10);
}

TEST_F(SceneTest, ResizeSetsTheViewportAndResetsFixedFunctionMatrices)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Leaves a shift of 1 in element 12, which is zero again only if the resize resets the matrix.
    glTranslatef(1, 2, 3);
    // The projection stack is current on entry, so the modelview mode found afterwards was set by
    // the resize.
    glMatrixMode(GL_PROJECTION);
    scene.onResize(123, 45);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 123);
    EXPECT_EQ(viewport[3], 45);
    EXPECT_EQ(GlWindow::getInteger(GL_MATRIX_MODE), GL_MODELVIEW);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[12], 0.0f);
}

}  // namespace
