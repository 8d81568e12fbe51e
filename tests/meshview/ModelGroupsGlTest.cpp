// Material groups as the viewer draws them: each group in its own colour,
// a group with an image textured by it, read from OBJ files with their .mtl
// files and PNG images.
#include "GlFixture.h"
#include "ModelScene.h"
#include "ObjReader.h"
#include "PngWriter.h"
#include "ResourceRoot.h"
#include "StdCapture.h"
#include "TempDir.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

const std::string kShaders = ResourceRoot::Path("shader");

// Two unit squares side by side in the xy plane, facing the viewer: the
// left one uses material "left", the right one "right", with texture
// coordinates running 0..1 across each.
const char* const kTwoSquares = "mtllib parts.mtl\n"
                                "v -1 -0.5 0\nv 0 -0.5 0\nv 0 0.5 0\nv -1 0.5 0\n"
                                "v 0 -0.5 0\nv 1 -0.5 0\nv 1 0.5 0\nv 0 0.5 0\n"
                                "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                "usemtl left\nf 1/1 2/2 3/3 4/4\n"
                                "usemtl right\nf 5/1 6/2 7/3 8/4\n";

// Left half green, right half magenta.
void writeImage(const std::string& path)
{
    const int side = 8;
    std::vector<std::uint16_t> samples;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            samples.insert(samples.end(), x < side / 2 ? std::initializer_list<std::uint16_t>{0, 255, 0}
                                                       : std::initializer_list<std::uint16_t>{255, 0, 255});
    PngWriter(side, side, PNG_COLOR_TYPE_RGB, 8).samples(samples).write(path);
}

bool dominant(const Rgb& rgb, int channel)
{
    for (int other = 0; other < 3; ++other)
        if (other != channel && rgb[channel] < rgb[other] + 100)
            return false;
    return true;
}

class ModelGroupsTest : public GlFixture {
protected:
    void TearDown() override
    {
        m_scene.reset();
        GlFixture::TearDown();
    }

    // Reads the two squares with this material library and draws them.
    ModelScene& show(const std::string& materials, std::uint64_t texturePixels = TextureBudget::kPixels)
    {
        m_files.write("parts.mtl", materials);
        const Model model = ObjReader::Read(m_files.write("squares.obj", kTwoSquares));
        m_scene = std::make_unique<ModelScene>(kShaders);
        m_scene->setTexturePixels(texturePixels);
        StdCapture capture;
        EXPECT_TRUE(m_scene->init(model, "", kSize, kSize));
        m_scene->render();
        m_out = capture.outLines();
        m_err = capture.errLines();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return *m_scene;
    }

    // Points a quarter and three quarters across each square.
    Rgb leftSquare(bool outer) { return pixel(kSize / 2 - (outer ? 18 : 6), kSize / 2); }
    Rgb rightSquare(bool outer) { return pixel(kSize / 2 + (outer ? 18 : 6), kSize / 2); }

    TempDir m_files;
    std::unique_ptr<ModelScene> m_scene;
    std::vector<std::string> m_out;
    std::vector<std::string> m_err;
};

TEST_F(ModelGroupsTest, EachGroupIsDrawnInItsMaterialsColour)
{
    show("newmtl left\nKd 1 0 0\nnewmtl right\nKd 0 0 1\n");
    for (bool outer : {false, true}) {
        EXPECT_TRUE(dominant(leftSquare(outer), 0)) << ::testing::PrintToString(leftSquare(outer));
        EXPECT_TRUE(dominant(rightSquare(outer), 2)) << ::testing::PrintToString(rightSquare(outer));
    }
}

TEST_F(ModelGroupsTest, ATexturedGroupShowsItsImageBesideAPlainOne)
{
    writeImage(m_files.path("halves.png"));
    ModelScene& scene = show("newmtl left\nKd 1 0 0\nnewmtl right\nKd 1 1 1\nmap_Kd -s 1 1 1 halves.png\n");
    EXPECT_EQ(scene.texturedGroups(), 1u);
    EXPECT_TRUE(m_err.empty()) << ::testing::PrintToString(m_err);
    EXPECT_TRUE(dominant(leftSquare(false), 0)) << "the plain group stays red";
    EXPECT_TRUE(dominant(leftSquare(true), 0));
    EXPECT_TRUE(dominant(rightSquare(false), 1)) << ::testing::PrintToString(rightSquare(false));
    const Rgb magenta = rightSquare(true);
    EXPECT_GT(magenta[0], magenta[1] + 100);
    EXPECT_GT(magenta[2], magenta[1] + 100);
}

// Read once and shared: many materials naming one file, however they spell
// its path, must not each take its size in memory and texture memory.
TEST_F(ModelGroupsTest, GroupsOfOneFileShareItsTextureHoweverThePathIsSpelled)
{
    const std::filesystem::path folder = std::filesystem::path(m_files.path("halves.png")).parent_path();
    std::filesystem::create_directory(folder / "sub");
    writeImage(m_files.path("halves.png"));
    std::filesystem::create_hard_link(folder / "halves.png", folder / "linked.png");
    std::filesystem::create_symlink("halves.png", folder / "alias.png");
    for (const char* spelling :
         {"halves.png", "./halves.png", "././halves.png", "sub/../halves.png", "linked.png", "alias.png"}) {
        SCOPED_TRACE(spelling);
        ModelScene& scene = show(
            std::string("newmtl left\nKd 1 1 1\nmap_Kd halves.png\nnewmtl right\nKd 1 1 1\nmap_Kd ") + spelling + "\n");
        EXPECT_EQ(scene.texturedGroups(), 2u);
        EXPECT_EQ(std::count_if(m_out.begin(), m_out.end(),
                                [](const std::string& line) { return line.rfind("Texture: Loading ", 0) == 0; }),
                  1)
            << ::testing::PrintToString(m_out);
        for (const Rgb& green : {leftSquare(true), rightSquare(false)})
            EXPECT_TRUE(dominant(green, 1)) << ::testing::PrintToString(green);
    }
}

TEST_F(ModelGroupsTest, AnUnreadableImageLeavesItsGroupUntexturedWithAMessage)
{
    m_files.write("broken.png", "not a PNG at all");
    ModelScene& scene = show("newmtl left\nKd 1 0 0\nnewmtl right\nKd 0 0 1\nmap_Kd broken.png\n");
    EXPECT_EQ(scene.texturedGroups(), 0u);
    ASSERT_EQ(m_err.size(), 1u) << ::testing::PrintToString(m_err);
    EXPECT_NE(m_err[0].find("broken.png"), std::string::npos) << m_err[0];
    EXPECT_NE(m_err[0].find("its material group is shown untextured"), std::string::npos) << m_err[0];
    EXPECT_TRUE(dominant(rightSquare(true), 2)) << "drawn in its colour";
}

// Images beyond what one model may decode are left unread, listed in one
// line, and their groups drawn in their materials' colours; an image that
// fits is still read after one that did not.
TEST_F(ModelGroupsTest, ImagesBeyondTheTextureBudgetLeaveTheirGroupsInTheirColours)
{
    writeImage(m_files.path("first.png"));
    writeImage(m_files.path("second.png"));
    ModelScene& scene =
        show("newmtl left\nKd 1 1 1\nmap_Kd first.png\nnewmtl right\nKd 0 0 1\nmap_Kd second.png\n", 100);
    EXPECT_EQ(scene.texturedGroups(), 1u);
    EXPECT_EQ(m_err, std::vector<std::string>{"ModelScene: the texture budget of 100 pixels per model leaves out 1 "
                                              "image: "
                                              + m_files.path("second.png")
                                              + " (8x8); the material groups that use it are shown untextured"});
    EXPECT_EQ(std::count(m_out.begin(), m_out.end(), "Texture: Loading " + m_files.path("second.png")), 0)
        << ::testing::PrintToString(m_out);
    EXPECT_TRUE(dominant(leftSquare(true), 1)) << "the first image's green half";
    for (bool outer : {false, true})
        EXPECT_TRUE(dominant(rightSquare(outer), 2)) << ::testing::PrintToString(rightSquare(outer));
}

}  // namespace
