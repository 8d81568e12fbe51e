/*
 * Builds Shaderprogram objects from shader files written to a temporary directory and checks them
 * against a live GL context. Results are judged in three ways: by the colour of a drawn pixel, by
 * asking GL about the program and its attached shaders, and by the text captured from standard
 * output and standard error. Drawing needs a fixed order: initialize, bind the attribute, link
 * again, make the program current, then send the uniforms. Several tests change an attached shader
 * directly through GL, to see what the class reports or still has cached after a relink.
 */
#include "GlTest.h"
#include "Shaderprogram.h"
#include "StdCapture.h"
#include "TempDir.h"
#include "ViewMatrix.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Rgba = std::array<std::uint8_t, 4>;

// There is no projection: the matrix result is the clip position, so offsets and scales in the
// tests read directly as parts of the -1 to 1 viewport range.
const char* const kVertex = "#version 110\n"
                            "attribute vec2 position;\n"
                            "uniform mat4 modelview_matrix;\n"
                            "void main() { gl_Position = modelview_matrix * vec4(position, 0.0, 1.0); }\n";

// Uses a uniform of every kind that the class can send.
const char* const kFragment = "#version 110\n"
                              "uniform vec4 color;\n"
                              "uniform float scale;\n"
                              "uniform int channel;\n"
                              "uniform vec3 offset;\n"
                              "uniform mat3 mix3;\n"
                              "void main() {\n"
                              "    vec3 c = mix3 * (color.rgb * scale) + offset;\n"
                              "    if (channel == 1) c = c.bgr;\n"
                              "    gl_FragColor = vec4(c, color.a);\n"
                              "}\n";

// The undeclared name makes this fail to compile as either stage, so the tests use it for both.
const char* const kBrokenShader = "#version 110\nvoid main() { gl_FragColor = undefinedThing; }\n";

const Rgba kBlack = {0, 0, 0, 255};
// The neutral colour 0.2, 0.4, 0.6 times 255, with full alpha.
const Rgba kDefaultColor = {51, 102, 153, 255};
const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Where the default model-view matrix puts the unit quad: the right half,
// middle rows. kOutside is left of it.
const int kInsideX = 192, kInsideY = 128, kOutsideX = 64, kOutsideY = 128;

// Tests tell the stages apart with this, since GL promises no order for attached shaders.
GLenum shaderType(GLuint shader)
{
    GLint type = 0;
    glGetShaderiv(shader, GL_SHADER_TYPE, &type);
    return static_cast<GLenum>(type);
}

// A shader's text as GL returns it, through glGetShaderInfoLog or glGetShaderSource.
using ShaderTextQuery = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);
// lengthName must be the length that belongs to query. The buffer is zero-filled and one longer
// than GL asks for, so it ends in a null character even when the length is 0, and the returned
// string stops there.
std::string shaderText(GLuint shader, GLenum lengthName, ShaderTextQuery query)
{
    GLint length = 0;
    glGetShaderiv(shader, lengthName, &length);
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    query(shader, length, nullptr, text.data());
    return text.data();
}

// Helpers for building, feeding and drawing with a program. Tests that only inspect a build call
// initialize themselves and skip the drawing setup.
class ShaderprogramTest : public GlTest {
protected:
    // Built, position bound to attribute 0, relinked, current, and every
    // uniform of kFragment set to its neutral value.
    void buildDrawingProgram(Shaderprogram& program)
    {
        // ASSERT_TRUE returns from the function it stands in, which must therefore be void; that
        // is why the caller passes the program in.
        ASSERT_TRUE(program.initialize());
        // A binding only takes effect at the next link, and drawQuad feeds its corners to
        // attribute 0.
        program.bindAttrib(0, "position");
        program.linkProgram();
        program.bindShader();
        // Linking resets uniforms to zero, so the values are sent after the last link.
        sendNeutralValues(program);
    }

    // Also called between draws to undo what a case has sent. With these values the fragment
    // shader outputs color unchanged: scale 1, no channel swap, zero offset and an identity mix3.
    static void sendNeutralValues(Shaderprogram& program)
    {
        ViewMatrix modelview(0);
        // Maps the quad's x range -1..1 to 0..1 and its y range to -0.5..0.5, which leaves the
        // left half of the view showing the clear colour.
        modelview.Translate(0.5f, 0, 0);
        modelview.Scale(0.5f, 0.5f, 1);
        program.sendUniform4x4("modelview_matrix", modelview.c_array(), false);
        program.sendUniform("color", 0.2f, 0.4f, 0.6f, 1.0f);
        program.sendUniform("scale", 1.0f);
        program.sendUniform("channel", 0);
        program.sendUniform("offset", 0.0f, 0.0f, 0.0f);
        program.sendUniform3x3("mix3", kIdentity3, false);
    }

    // Expects the program to be current with its position at attribute 0. Clearing first removes
    // the pixels of the draw before, so a quad that fails to appear cannot be mistaken for an
    // earlier one.
    void drawQuad()
    {
        static const float quad[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableVertexAttribArray(0);
        // The pointer is client memory: GL reads it as an address only while no buffer is bound to
        // GL_ARRAY_BUFFER.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glDisableVertexAttribArray(0);
        // Completes the drawing before the caller reads a pixel back.
        glFinish();
    }

    static std::vector<GLuint> attachedShaders(GLuint program)
    {
        // Room for four names, more than the two stages need, so a surplus shader would show up in
        // the returned size.
        std::vector<GLuint> shaders(4, 0);
        GLsizei count = 0;
        glGetAttachedShaders(program, static_cast<GLsizei>(shaders.size()), &count, shaders.data());
        shaders.resize(static_cast<std::size_t>(count));
        return shaders;
    }

    // gtest makes a new fixture for each test, so files do not carry over between tests. As a
    // member it also outlives the programs that are local to a test body.
    TempDir m_dir;
};

// Allows one step per channel for rounding: halving 51 gives 25.5, which may be stored as 25 or
// 26.
void expectColor(const Rgba& actual, const Rgba& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1) << "channel " << i;
}

// One change on top of the neutral values, and the pixel where its effect must show.
struct SendCase {
    const char* name;
    std::function<void(Shaderprogram&)> send;
    int x, y;
    Rgba expected;
};

TEST_F(ShaderprogramTest, EverySendReachesTheDrawnPixels)
{
    // Sent untransposed, each group of three is a column, so red lands in the third channel and
    // (51, 102, 153) becomes (102, 153, 51). The transposed matrix is the inverse and gives (153,
    // 51, 102). The two results differ, so an ignored transpose flag is noticed.
    const float rotateChannels[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};  // (r,g,b) -> (g,b,r)
    // The expected colours follow from the default one. Scale 0.5 halves it to 25.5, 51 and 76.5,
    // rounded up to 26, 51 and 77; the offset of 0.2, 0, -0.2 levels the channels at 0.4, which is
    // 102.
    const SendCase cases[] = {
        {"neutral values", [](Shaderprogram&) {}, kInsideX, kInsideY, kDefaultColor},
        {"nothing outside the quad", [](Shaderprogram&) {}, kOutsideX, kOutsideY, kBlack},
        {"vec4",
         [](Shaderprogram& p) { p.sendUniform("color", 1.0f, 0.0f, 0.0f, 1.0f); },
         kInsideX,
         kInsideY,
         {255, 0, 0, 255}},
        {"float", [](Shaderprogram& p) { p.sendUniform("scale", 0.5f); }, kInsideX, kInsideY, {26, 51, 77, 255}},
        {"int", [](Shaderprogram& p) { p.sendUniform("channel", 1); }, kInsideX, kInsideY, {153, 102, 51, 255}},
        {"vec3",
         [](Shaderprogram& p) { p.sendUniform("offset", 0.2f, 0.0f, -0.2f); },
         kInsideX,
         kInsideY,
         {102, 102, 102, 255}},
        {"mat3",
         [&](Shaderprogram& p) { p.sendUniform3x3("mix3", rotateChannels, false); },
         kInsideX,
         kInsideY,
         {102, 153, 51, 255}},
        {"mat3 transposed",
         [&](Shaderprogram& p) { p.sendUniform3x3("mix3", rotateChannels, true); },
         kInsideX,
         kInsideY,
         {153, 51, 102, 255}},
        {"mat4 moves the quad left",
         [](Shaderprogram& p) {
             // Moves the quad to x -1..0, over the pixel that the neutral matrix leaves black.
             ViewMatrix m(0);
             m.Translate(-0.5f, 0, 0);
             m.Scale(0.5f, 0.5f, 1);
             p.sendUniform4x4("modelview_matrix", m.c_array(), false);
         },
         kOutsideX, kOutsideY, kDefaultColor},
        {"mat4 transposed through the other name",
         [](Shaderprogram& p) {
             ViewMatrix m(0);
             m.Translate(-0.5f, 0, 0);
             // The matrix is transposed here and again by the true flag of the send, so the two
             // cancel out. Without a scale the quad spans x -1.5..0.5 and covers the outside
             // pixel.
             m.Transpose();
             p.sendUniform("modelview_matrix", m.c_array(), true);
         },
         kOutsideX, kOutsideY, kDefaultColor},
    };
    Shaderprogram program(m_dir.write("draw.vert", kVertex), m_dir.write("draw.frag", kFragment));
    buildDrawingProgram(program);
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Uniforms keep their values between draws, so each case starts by overwriting what the
        // case before sent.
        sendNeutralValues(program);
        c.send(program);
        drawQuad();
        expectColor(window().pixel(c.x, c.y), c.expected);
        EXPECT_TRUE(GlWindow::errors().empty());
    }
}

TEST_F(ShaderprogramTest, SuccessfulBuildLinksAndPrintsNothing)
{
    Shaderprogram program(m_dir.write("ok.vert", kVertex), m_dir.write("ok.frag", kFragment));
    // Capturing starts just before the call under test, so that the text compared below is that of
    // initialize.
    StdCapture capture;
    ASSERT_TRUE(program.initialize());
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "");
    GLint linked = 0;
    glGetProgramiv(program.programID(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    // Both shaders stay attached after a successful build; other tests rely on this to find them.
    EXPECT_EQ(attachedShaders(program.programID()).size(), 2u);
}

TEST_F(ShaderprogramTest, SourcesReachTheCompilerUnchanged)
{
    // Leading blanks, a tab, trailing blanks, CRLF line ends and a missing final line break are
    // what a reader working line by line or trimming its input would lose.
    const std::string crlfSource =
        "  #version 110\r\n\t// comment with trailing blanks   \r\n"
        "attribute vec2 position;\r\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }";
    Shaderprogram program(m_dir.write("crlf.vert", crlfSource), m_dir.write("ok.frag", kFragment));
    ASSERT_TRUE(program.initialize());
    for (GLuint shader : attachedShaders(program.programID())) {
        const std::string source = shaderText(shader, GL_SHADER_SOURCE_LENGTH, glGetShaderSource);
        // The expected text is picked by stage, not by position in the list.
        EXPECT_EQ(source, shaderType(shader) == GL_VERTEX_SHADER ? crlfSource : kFragment);
    }
}

// A flag that is false means the path is passed on without a file being written there.
struct MissingCase {
    const char* name;
    bool vertexExists;
    bool fragmentExists;
    std::vector<std::string> missingFiles;  // in the order they are reported
};

// With both files missing, two lines are expected: the first failure must not hide the second.
TEST_F(ShaderprogramTest, MissingFilesAreReportedAndNothingIsCompiled)
{
    const MissingCase cases[] = {
        {"both missing", false, false, {"a.vert", "a.frag"}},
        {"fragment missing", true, false, {"a.frag"}},
        {"vertex missing", false, true, {"a.vert"}},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A broken source that is present would print compiler lines if it
        // were compiled.
        const std::string vert = c.vertexExists ? m_dir.write("a.vert", kBrokenShader) : m_dir.path("a.vert");
        const std::string frag = c.fragmentExists ? m_dir.write("a.frag", kBrokenShader) : m_dir.path("a.frag");
        Shaderprogram program(vert, frag);
        StdCapture capture;
        EXPECT_FALSE(program.initialize());
        std::vector<std::string> expected;
        for (const std::string& file : c.missingFiles)
            expected.push_back("Shaderprogram: Could not load shader: " + m_dir.path(file));
        EXPECT_EQ(capture.errLines(), expected);
        EXPECT_EQ(capture.out(), "");
        // A failed build still leaves a valid program object behind programID().
        EXPECT_TRUE(glIsProgram(program.programID()));
        // The paths are shared by the cases: the second one writes a.vert, which the third needs
        // to be absent. Removing a file that does not exist is no error.
        fs::remove(m_dir.path("a.vert"));
        fs::remove(m_dir.path("a.frag"));
    }
}

// The other stage always gets a good source, so exactly one line of complaint is expected.
struct UnreadableCase {
    const char* name;
    bool vertexUnreadable;
    std::string unreadable;  // a path that opens but cannot be read
};

// A folder opens as a file but its first read fails ("Is a directory"), and
// so does the process's own memory at address 0 (an I/O error): the read
// error is reported like a missing file instead of escaping as an exception.
// A pipe (whose open would block) and an endless device are refused unread.
TEST_F(ShaderprogramTest, SourcesThatCannotBeReadAreReportedLikeMissingOnes)
{
    fs::create_directory(m_dir.path("folder.vert"));
    fs::create_directory(m_dir.path("folder.frag"));
    ASSERT_EQ(mkfifo(m_dir.path("pipe.vert").c_str(), 0600), 0);
    // The message must name the link as it was passed in, not the device it leads to.
    fs::create_symlink("/dev/zero", m_dir.path("zero.frag"));
    const UnreadableCase cases[] = {
        {"vertex path is a folder", true, m_dir.path("folder.vert")},
        {"fragment path is a folder", false, m_dir.path("folder.frag")},
        {"vertex read fails with an I/O error", true, "/proc/self/mem"},
        {"vertex path is a pipe", true, m_dir.path("pipe.vert")},
        {"fragment path is an endless device", false, m_dir.path("zero.frag")},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Shaderprogram program(c.vertexUnreadable ? c.unreadable : m_dir.write("ok.vert", kVertex),
                              c.vertexUnreadable ? m_dir.write("ok.frag", kFragment) : c.unreadable);
        StdCapture capture;
        // Starts as true so that an exception, which would skip the assignment, also fails the
        // check below.
        bool initialized = true;
        EXPECT_NO_THROW(initialized = program.initialize());
        EXPECT_FALSE(initialized);
        EXPECT_EQ(capture.errLines(),
                  std::vector<std::string>{"Shaderprogram: Could not load shader: " + c.unreadable});
        EXPECT_EQ(capture.out(), "");
    }
}

// An empty file does open, so it is not reported as missing, and no compile message is expected
// either: the return value is the sole sign of failure.
TEST_F(ShaderprogramTest, EmptySourceFailsSilently)
{
    Shaderprogram program(m_dir.write("empty.vert", ""), m_dir.write("ok.frag", kFragment));
    StdCapture capture;
    EXPECT_FALSE(program.initialize());
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "");
}

// failingStage is the type that the shader named in the output must have.
struct CompileErrorCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    GLenum failingStage;
};

// The output is split: standard output carries one line with the shader's id, standard error the
// log between two fixed messages. The id is parsed back so that GL can be asked for the same log.
TEST_F(ShaderprogramTest, CompileErrorsPrintTheIdTheLogAndTheVerdict)
{
    const CompileErrorCase cases[] = {
        {"fragment broken", kVertex, kBrokenShader, GL_FRAGMENT_SHADER},
        // The fragment stage is broken too but is never compiled.
        {"vertex broken", kBrokenShader, kBrokenShader, GL_VERTEX_SHADER},
    };
    for (const CompileErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Shaderprogram program(m_dir.write("e.vert", c.vertex), m_dir.write("e.frag", c.fragment));
        StdCapture capture;
        EXPECT_FALSE(program.initialize());

        const std::vector<std::string> out = capture.outLines();
        ASSERT_EQ(out.size(), 1u);
        const std::string prefix = "Shaderprogram: Could not compile shader: ";
        // The prefix has to match before the id can be cut out behind it.
        ASSERT_EQ(out[0].compare(0, prefix.size(), prefix), 0) << out[0];
        const std::string id = out[0].substr(prefix.size());
        // stoul would quietly accept text after the number, so the digits are checked first.
        ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        const GLuint shader = static_cast<GLuint>(std::stoul(id));
        // The failed shader must still exist, or its type and log could not be queried.
        ASSERT_TRUE(glIsShader(shader));
        EXPECT_EQ(shaderType(shader), c.failingStage);

        const std::string log = shaderText(shader, GL_INFO_LOG_LENGTH, glGetShaderInfoLog);
        EXPECT_NE(log, "");
        EXPECT_EQ(capture.err(), "Shaderprogram: Shader contains errors, please validate this shader!\n" + log
                                     + "\nShaderprogram: Could not compile the shaders, they are invalid\n");
        // After a compile error neither stage is attached to the program, not even a vertex shader
        // that compiled.
        EXPECT_TRUE(attachedShaders(program.programID()).empty());
    }
}

// Each stage compiles on its own; the call to a function that no stage
// defines only fails when the program is linked.
const char* const kUnresolvedVertex =
    "#version 110\nvec4 unresolvedPosition();\nvoid main() { gl_Position = unresolvedPosition(); }\n";
// The relink test also swaps this source into a program that has already linked.
const char* const kUnresolvedFragment =
    "#version 110\nvec4 unresolvedColour();\nvoid main() { gl_FragColor = unresolvedColour(); }\n";

// Sized like shaderText, but with the program queries: the additional zero byte turns a log of
// length 0 into an empty string.
std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

// In each case one stage calls the undefined function and the other is sound.
struct LinkErrorCase {
    const char* name;
    const char* vertex;
    const char* fragment;
};

TEST_F(ShaderprogramTest, LinkErrorsFailTheBuildWithTheProgramLog)
{
    const LinkErrorCase cases[] = {
        {"vertex stage unresolved", kUnresolvedVertex, kFragment},
        {"fragment stage unresolved", kVertex, kUnresolvedFragment},
    };
    for (const LinkErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The paths are kept because the message has to name both files, vertex first.
        const std::string vert = m_dir.write("l.vert", c.vertex);
        const std::string frag = m_dir.write("l.frag", c.fragment);
        Shaderprogram program(vert, frag);
        StdCapture capture;
        EXPECT_FALSE(program.initialize());
        // Read from GL after the failure, so the comparison does not depend on a driver's wording.
        const std::string log = programLog(program.programID());
        EXPECT_NE(log, "");
        EXPECT_EQ(capture.err(),
                  "Shaderprogram: Could not link the program of " + vert + " and " + frag + "\n" + log + "\n");
        EXPECT_EQ(capture.out(), "");
    }
}

TEST_F(ShaderprogramTest, RelinkReportsWhetherTheProgramLinked)
{
    Shaderprogram program(m_dir.write("r.vert", kVertex), m_dir.write("r.frag", kFragment));
    ASSERT_TRUE(program.initialize());
    {
        // The inner scope ends this capture before the next one begins.
        StdCapture capture;
        EXPECT_TRUE(program.linkProgram());
        EXPECT_EQ(capture.err(), "");
    }
    // GL never uses 0 as a shader name, so it stands for "not found" in the check after the loop.
    GLuint fragment = 0;
    for (GLuint shader : attachedShaders(program.programID()))
        if (shaderType(shader) == GL_FRAGMENT_SHADER)
            fragment = shader;
    ASSERT_NE(fragment, 0u);
    // Replaces the source of the attached shader object itself. The linked program is unaffected
    // until linkProgram picks up the newly compiled code.
    glShaderSource(fragment, 1, &kUnresolvedFragment, nullptr);
    glCompileShader(fragment);
    StdCapture capture;
    EXPECT_FALSE(program.linkProgram());
    const std::vector<std::string> err = capture.errLines();
    ASSERT_FALSE(err.empty());
    // Just the first line is compared, since the driver's log follows it.
    EXPECT_EQ(err[0],
              "Shaderprogram: Could not link the program of " + m_dir.path("r.vert") + " and " + m_dir.path("r.frag"));
}

TEST_F(ShaderprogramTest, AttributeBindingNeedsARelink)
{
    // weight has to contribute to the position: an attribute the shader does not use may be
    // dropped, and its location would then be -1.
    const std::string vertex = "#version 110\nattribute vec2 position;\nattribute float weight;\n"
                               "void main() { gl_Position = vec4(position * weight, 0.0, 1.0); }\n";
    Shaderprogram program(m_dir.write("attr.vert", vertex), m_dir.write("ok.frag", kFragment));
    ASSERT_TRUE(program.initialize());
    const GLuint program_id = program.programID();
    const GLint before = glGetAttribLocation(program_id, "weight");
    ASSERT_GE(before, 0);
    // The first lookup through the class fills its cache, which is compared again after the
    // relink.
    const GLuint cached = program.getAttribLocation("weight");
    EXPECT_EQ(cached, static_cast<GLuint>(before));

    // Picks a location other than the current one, so that the move is visible: 5, or 6 if the
    // linker already chose 5.
    const GLuint target = before == 5 ? 6 : 5;
    program.bindAttrib(target, "weight");
    // GL still reports the old location, because the binding waits for the next link.
    EXPECT_EQ(glGetAttribLocation(program_id, "weight"), before);
    program.linkProgram();
    EXPECT_EQ(glGetAttribLocation(program_id, "weight"), static_cast<GLint>(target));
    // The attribute cache, like the uniform cache, is never refreshed.
    EXPECT_EQ(program.getAttribLocation("weight"), cached);
    // GL's -1 for an unknown name, seen as an unsigned number.
    EXPECT_EQ(program.getAttribLocation("no_such_attribute"), 0xFFFFFFFFu);
    EXPECT_TRUE(GlWindow::errors().empty());
}

TEST_F(ShaderprogramTest, UniformLocationsAreCachedAcrossRelinks)
{
    Shaderprogram program(m_dir.write("u.vert", kVertex), m_dir.write("u.frag", kFragment));
    ASSERT_TRUE(program.initialize());
    const GLuint program_id = program.programID();
    const GLuint scale = program.getUniformLocation("scale");
    EXPECT_EQ(scale, static_cast<GLuint>(glGetUniformLocation(program_id, "scale")));
    // This lookup matters later: it stores the miss for "tint" before a uniform of that name
    // exists.
    EXPECT_EQ(program.getUniformLocation("tint"), 0xFFFFFFFFu);

    // Swap the fragment stage for one without "scale" and with "tint".
    const char* replacement = "#version 110\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";
    GLuint fragment = 0;
    for (GLuint shader : attachedShaders(program_id))
        if (shaderType(shader) == GL_FRAGMENT_SHADER)
            fragment = shader;
    ASSERT_NE(fragment, 0u);
    glShaderSource(fragment, 1, &replacement, nullptr);
    glCompileShader(fragment);
    program.linkProgram();
    // Confirms that GL itself sees the swap, so the old answers expected below can only come from
    // the cache.
    ASSERT_EQ(glGetUniformLocation(program_id, "scale"), -1);
    ASSERT_GE(glGetUniformLocation(program_id, "tint"), 0);

    EXPECT_EQ(program.getUniformLocation("scale"), scale);
    EXPECT_EQ(program.getUniformLocation("tint"), 0xFFFFFFFFu);
    // The stale -1 makes the send a no-op: the quad stays black.
    program.bindAttrib(0, "position");
    // The link applies the binding that drawQuad needs and leaves tint at its initial zero.
    program.linkProgram();
    program.bindShader();
    program.sendUniform("tint", 1.0f, 1.0f, 1.0f, 1.0f);
    ViewMatrix identity(0);
    program.sendUniform4x4("modelview_matrix", identity.c_array(), false);
    drawQuad();
    // The alpha of 0 comes from the zero tint and proves that the quad was drawn; the clear colour
    // alone would read 255 there.
    expectColor(window().pixel(kInsideX, kInsideY), {0, 0, 0, 0});
    EXPECT_TRUE(GlWindow::errors().empty());
}

TEST_F(ShaderprogramTest, SendsToUnknownNamesAreSilentNoOps)
{
    Shaderprogram program(m_dir.write("n.vert", kVertex), m_dir.write("n.frag", kFragment));
    buildDrawingProgram(program);
    StdCapture capture;
    // The argument types select the overload: an int, one float, three floats, four floats, and a
    // matrix pointer with its transpose flag.
    program.sendUniform("unknown", 1);
    program.sendUniform("unknown", 1.0f);
    program.sendUniform("unknown", 1.0f, 1.0f, 1.0f);
    program.sendUniform("unknown", 1.0f, 1.0f, 1.0f, 1.0f);
    program.sendUniform("unknown", kIdentity3, false);
    program.sendUniform4x4("unknown", kIdentity3, false);
    program.sendUniform3x3("unknown", kIdentity3, false);
    EXPECT_EQ(program.getUniformLocation("unknown"), 0xFFFFFFFFu);
    EXPECT_TRUE(GlWindow::errors().empty());
    drawQuad();
    // The neutral colour also shows that none of the sends landed on a uniform the program does
    // use.
    expectColor(window().pixel(kInsideX, kInsideY), kDefaultColor);
    EXPECT_EQ(capture.out(), "");
    EXPECT_EQ(capture.err(), "");
}

TEST_F(ShaderprogramTest, UnloadDeletesProgramAndShaders)
{
    Shaderprogram program(m_dir.write("d.vert", kVertex), m_dir.write("d.frag", kFragment));
    ASSERT_TRUE(program.initialize());
    const GLuint program_id = program.programID();
    // The names are collected before unload, since a deleted program can no longer be asked for
    // its shaders.
    const std::vector<GLuint> shaders = attachedShaders(program_id);
    ASSERT_EQ(shaders.size(), 2u);
    program.unload();
    // GL puts off deleting a program that is current and a shader that is still attached. This
    // test never calls bindShader, and the ids must be invalid as soon as unload returns.
    EXPECT_FALSE(glIsProgram(program_id));
    for (GLuint shader : shaders)
        EXPECT_FALSE(glIsShader(shader)) << shader;
    EXPECT_TRUE(GlWindow::errors().empty());
}

TEST_F(ShaderprogramTest, UnloadBeforeInitializeTouchesNothing)
{
    // A live program serves as the witness: it and its two shaders must survive an unload on an
    // object that has built nothing.
    Shaderprogram other(m_dir.write("o.vert", kVertex), m_dir.write("o.frag", kFragment));
    ASSERT_TRUE(other.initialize());
    Shaderprogram never(m_dir.path("x.vert"), m_dir.path("x.frag"));
    never.unload();
    EXPECT_TRUE(glIsProgram(other.programID()));
    EXPECT_EQ(attachedShaders(other.programID()).size(), 2u);
}

}  // namespace
