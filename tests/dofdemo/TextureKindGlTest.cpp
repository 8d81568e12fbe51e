// The scene's texture loader against every kind of PNG file: the texture is
// RGB and holds the colours of the file as libpng decodes it, alpha dropped;
// and against the unpack alignment that its caller left set.
#include "GlTest.h"
#include "PngImage.h"
#include "PngKind.h"
#include "Scene.h"
#include "StdCapture.h"
#include "TempDir.h"
#include "UploadCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class SceneTextureKindTest : public GlTest, public ::testing::WithParamInterface<PngKind> {};

TEST_P(SceneTextureKindTest, UploadsTheDecodedColoursAsRgb)
{
    TempDir dir;
    const std::string file = dir.path("image.png");
    GetParam().writer().write(file);
    const PngImage decoded = PngImage::decode(file);

    std::unique_ptr<Scene> scene;
    {
        StdCapture quiet;
        scene = std::make_unique<Scene>();
    }
    StdCapture capture;
    const GLuint texture = scene->loadTexture_SDL(file);
    ASSERT_NE(texture, 0u) << capture.err();
    EXPECT_EQ(capture.outLines(), std::vector<std::string>{"Texture: RGB"});
    EXPECT_EQ(GLuint(GlWindow::getInteger(GL_TEXTURE_BINDING_2D)), texture);
    EXPECT_EQ(GlWindow::boundTextureFormat(), GL_RGB);
    const PngImage texels = GlWindow::boundTexture();
    EXPECT_TRUE(TexelsMatch(texels, decoded, [](const PngImage::Rgba& got, const PngImage::Rgba& want) {
        return std::equal(got.begin(), got.begin() + 3, want.begin()) && got[3] == 255;
    }));
    EXPECT_TRUE(GlWindow::errors().empty());
}

class SceneTextureUploadTest : public GlTest {};

// Whatever unpack alignment the caller left set, the rows arrive unskewed
// and the alignment is the caller's again afterwards.
TEST_F(SceneTextureUploadTest, DoesNotDependOnTheCallersUnpackAlignment)
{
    std::unique_ptr<Scene> scene;
    {
        StdCapture quiet;
        scene = std::make_unique<Scene>();
    }
    TempDir dir;
    for (const UploadCase& c : UploadCase::all()) {
        SCOPED_TRACE(::testing::PrintToString(c));
        const std::string file = dir.path("upload.png");
        c.writePng(file);
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        GLuint texture = 0;
        {
            StdCapture quiet;
            texture = scene->loadTexture_SDL(file);
        }
        ASSERT_NE(texture, 0u);
        EXPECT_TRUE(
            TexelsMatch(GlWindow::boundTexture(), c.image(), [](const PngImage::Rgba& got, const PngImage::Rgba& want) {
                return std::equal(got.begin(), got.begin() + 3, want.begin()) && got[3] == 255;
            }));
        EXPECT_EQ(GlWindow::getInteger(GL_UNPACK_ALIGNMENT), c.alignment);
        EXPECT_TRUE(GlWindow::errors().empty());
        glDeleteTextures(1, &texture);
    }
}

INSTANTIATE_TEST_SUITE_P(Png, SceneTextureKindTest, ::testing::ValuesIn(PngKind::all()),
                         [](const ::testing::TestParamInfo<PngKind>& info) { return info.param.name; });

}  // namespace
