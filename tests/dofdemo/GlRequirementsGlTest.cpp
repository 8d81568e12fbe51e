// The implementation limits that the frame needs, against made-up
// implementations and against the real one.
#include "GlWindow.h"

#include "GlRequirements.h"
#include "GlTest.h"
#include "StdCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using Values = std::array<GLint, 2>;

// The limits of a made-up implementation that offers exactly what a
// 1280 x 800 frame needs.
std::map<GLenum, Values> offered;

// Refills the whole shared map rather than patching it, so a limit that an earlier case lowered or
// erased is back at its exact need. Call it before changing a limit. Single-valued limits leave
// the second number at 0; only GL_MAX_VIEWPORT_DIMS uses both, width then height.
void resetToTheFramesNeeds()
{
    offered = {
        {GL_MAX_TEXTURE_IMAGE_UNITS, {3, 0}}, {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, {3, 0}},
        {GL_MAX_TEXTURE_COORDS, {2, 0}},      {GL_MAX_VERTEX_ATTRIBS, {3, 0}},
        {GL_MAX_DRAW_BUFFERS, {2, 0}},        {GL_MAX_COLOR_ATTACHMENTS_EXT, {2, 0}},
        {GL_MAX_TEXTURE_SIZE, {1280, 0}},     {GL_MAX_RENDERBUFFER_SIZE_EXT, {1280, 0}},
        {GL_MAX_VIEWPORT_DIMS, {1280, 800}},
    };
}

// Like glGetIntegerv; a limit the made-up implementation does not know
// writes nothing.
void queryOffered(GLenum name, GLint* values)
{
    const auto found = offered.find(name);
    // Returning with values untouched imitates a query that fails, so the caller sees whatever it
    // put there beforehand.
    if (found == offered.end())
        return;
    values[0] = found->second[0];
    values[1] = found->second[1];
}

// One limit lowered below the need, and the end of the single line that must report it.
struct ShortfallCase {
    GLenum limit;
    Values value;
    const char* line;  // after "Scene: Error: OpenGL offers "
};

TEST(GlRequirements, NamesEachLimitBelowWhatTheFrameNeeds)
{
    resetToTheFramesNeeds();
    // Offering exactly the need is enough: 1280 against 1280 gives no line, so the comparison must
    // not be strict.
    EXPECT_EQ(GlRequirements::Shortfalls(1280, 800, queryOffered), std::vector<std::string>{});
    const ShortfallCase cases[] = {
        // Two texture units are all that OpenGL 2.0 guarantees.
        {GL_MAX_TEXTURE_IMAGE_UNITS,
         {2, 0},
         "2 for GL_MAX_TEXTURE_IMAGE_UNITS (fragment shader texture units), the frame needs at least 3"},
        {GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS,
         {2, 0},
         "2 for GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS (texture units), the frame needs at least 3"},
        {GL_MAX_TEXTURE_COORDS,
         {1, 0},
         "1 for GL_MAX_TEXTURE_COORDS (texture coordinate sets), the frame needs at least 2"},
        {GL_MAX_VERTEX_ATTRIBS, {2, 0}, "2 for GL_MAX_VERTEX_ATTRIBS (vertex attributes), the frame needs at least 3"},
        {GL_MAX_DRAW_BUFFERS, {1, 0}, "1 for GL_MAX_DRAW_BUFFERS (draw buffers), the frame needs at least 2"},
        {GL_MAX_COLOR_ATTACHMENTS_EXT,
         {1, 0},
         "1 for GL_MAX_COLOR_ATTACHMENTS_EXT (framebuffer colour attachments), the frame needs at least 2"},
        {GL_MAX_TEXTURE_SIZE,
         {1024, 0},
         "1024 for GL_MAX_TEXTURE_SIZE (texture width and height), the frame needs at least 1280"},
        {GL_MAX_RENDERBUFFER_SIZE_EXT,
         {1024, 0},
         "1024 for GL_MAX_RENDERBUFFER_SIZE_EXT (renderbuffer width and height), the frame needs at least 1280"},
        {GL_MAX_VIEWPORT_DIMS,
         {1024, 800},
         "1024 for GL_MAX_VIEWPORT_DIMS (viewport width), the frame needs at least 1280"},
        {GL_MAX_VIEWPORT_DIMS,
         {1280, 600},
         "600 for GL_MAX_VIEWPORT_DIMS (viewport height), the frame needs at least 800"},
    };
    for (const ShortfallCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from a full set, so only its own limit can fall short and the result
        // must be exactly one line. With viewport dimensions {1024, 800} the width is reported and
        // the height, equal to its need, is not.
        resetToTheFramesNeeds();
        offered[c.limit] = c.value;
        EXPECT_EQ(GlRequirements::Shortfalls(1280, 800, queryOffered),
                  std::vector<std::string>{std::string("Scene: Error: OpenGL offers ") + c.line});
    }
}

TEST(GlRequirements, ALimitThatCannotBeReadCountsAsMissing)
{
    resetToTheFramesNeeds();
    // Erasing the entry makes queryOffered write nothing for this limit, which must still give a
    // line instead of passing on a leftover value.
    offered.erase(GL_MAX_DRAW_BUFFERS);
    const std::vector<std::string> lines = GlRequirements::Shortfalls(1280, 800, queryOffered);
    ASSERT_EQ(lines.size(), 1u);
    // Only the limit's name is checked, which leaves open what number the line gives for a value
    // that was never read.
    EXPECT_NE(lines[0].find("GL_MAX_DRAW_BUFFERS"), std::string::npos) << lines[0];
}

// Two limits fall short at once, so a check that stopped at the first would return one line and
// fail here.
TEST(GlRequirements, EveryShortfallIsReported)
{
    resetToTheFramesNeeds();
    offered[GL_MAX_TEXTURE_IMAGE_UNITS] = {2, 0};
    offered[GL_MAX_DRAW_BUFFERS] = {1, 0};
    EXPECT_EQ(GlRequirements::Shortfalls(1280, 800, queryOffered).size(), 2u);
}

class GlRequirementsInContext : public GlTest {};

TEST_F(GlRequirementsInContext, TheTestMachinesImplementationMeetsThemQuietly)
{
    // The capture has to exist before Check runs, or a message written by Check would miss it.
    StdCapture capture;
    EXPECT_TRUE(GlRequirements::Check(1280, 800));
    EXPECT_EQ(capture.err(), "");
    // The queries themselves may not leave a GL error behind either, even when the limits are met.
    EXPECT_TRUE(GlWindow::errors().empty());
}

}  // namespace
