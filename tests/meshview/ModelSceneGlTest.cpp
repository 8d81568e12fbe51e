#include "GlFixture.h"
#include "ModelScene.h"
#include "Model.h"
#include "StdCapture.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

const Rgb kBackground = {41, 46, 56};
const char* const kShaders = MESHVIEW_RESOURCE_ROOT "/shader";

// A square of side 2 in the xy plane, facing +z when counter-clockwise.
Model square(bool counterClockwise)
{
    Model model;
    model.vertexCount = 4;
    model.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    model.triangles =
        counterClockwise ? std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2};
    return model;
}

class ModelSceneTest : public GlFixture {
protected:
    // The scene's GL objects must go while the context exists.
    void TearDown() override
    {
        m_scene.reset();
        GlFixture::TearDown();
    }

    // Draws the model as the viewer's first frame shows it.
    ModelScene& show(const Model& model, const std::string& image = "")
    {
        m_scene = std::make_unique<ModelScene>(kShaders);
        StdCapture capture;
        EXPECT_TRUE(m_scene->init(model, image, kSize, kSize));
        m_scene->render();
        m_err = capture.errLines();
        return *m_scene;
    }

    Rgb centre() { return pixel(kSize / 2, kSize / 2); }
    static std::vector<std::uint8_t> frame() { return GlWindow::readPixels(0, 0, kSize, kSize); }

    static int brightness(const Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

    std::unique_ptr<ModelScene> m_scene;
    std::vector<std::string> m_err;
};

TEST_F(ModelSceneTest, FacesWithoutNormalsAreLitFromBothSides)
{
    show(square(true));
    const Rgb front = centre();
    EXPECT_GT(brightness(front), 3 * 150) << int(front[0]);

    ModelScene turned(kShaders);
    StdCapture quiet;
    ASSERT_TRUE(turned.init(square(false), "", kSize, kSize));
    turned.render();
    EXPECT_EQ(centre(), front);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ModelSceneTest, VertexColoursColourTheSurface)
{
    Model model = square(true);
    for (int v = 0; v < 4; ++v)
        model.colors.insert(model.colors.end(), {0.9f, 0.1f, 0.1f, 1.0f});
    show(model);
    const Rgb rgb = centre();
    // The headlight's highlight adds some white.
    EXPECT_GT(rgb[0], 150);
    EXPECT_GT(rgb[0] - rgb[1], 100);
    EXPECT_GT(rgb[0] - rgb[2], 100);
}

TEST_F(ModelSceneTest, PointCloudIsDrawnAsPoints)
{
    Model model;
    model.vertexCount = 5;
    model.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0, 0.5f, 0.5f, 0};
    show(model);
    EXPECT_EQ(centre(), kBackground);
    int drawn = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            drawn += pixel(x, y) != kBackground;
    // Two by two pixels per point, the framing keeps all five in view.
    EXPECT_GE(drawn, 5 * 4 - 2);
    EXPECT_LE(drawn, 5 * 4);
}

TEST_F(ModelSceneTest, WireframeLeavesTheInsideOfFacesEmpty)
{
    ModelScene& scene = show(square(true));
    ASSERT_NE(centre(), kBackground);
    EXPECT_TRUE(scene.toggleWireframe());
    scene.render();
    // The diagonal from corner 0 to 2 runs through the centre; beside it is empty.
    EXPECT_EQ(pixel(kSize / 2 + 8, kSize / 2 - 8), kBackground);
    EXPECT_FALSE(scene.toggleWireframe());
    scene.render();
    EXPECT_NE(pixel(kSize / 2 + 8, kSize / 2 - 8), kBackground);
}

// A square of side 2 cut into a fine grid of triangles.
Model grid(std::uint32_t side)
{
    Model model;
    model.vertexCount = side * side;
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x)
            model.positions.insert(model.positions.end(), {2.0f * x / (side - 1) - 1, 2.0f * y / (side - 1) - 1, 0});
    for (std::uint32_t y = 0; y + 1 < side; ++y)
        for (std::uint32_t x = 0; x + 1 < side; ++x) {
            const std::uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            model.triangles.insert(model.triangles.end(), {a, b, d, a, d, c});
        }
    return model;
}

TEST_F(ModelSceneTest, LargeMeshesMoveAsAPreviewOfPointsSmallOnesAsThemselves)
{
    ModelScene& large = show(grid(400));  // 318402 triangles
    ASSERT_LT(large.previewTriangles(), 318402u);
    const std::vector<std::uint8_t> still = frame();
    large.render(true);
    const std::vector<std::uint8_t> moving = frame();
    EXPECT_NE(moving, still);
    EXPECT_NE(centre(), kBackground) << "the preview still covers the model";
    large.render(false);
    EXPECT_EQ(frame(), still);

    ModelScene& small = show(grid(300));  // 179402 triangles
    EXPECT_EQ(small.previewTriangles(), 2u * 299 * 299);
    const std::vector<std::uint8_t> smallStill = frame();
    small.render(true);
    EXPECT_EQ(frame(), smallStill);
}

TEST_F(ModelSceneTest, TextureCoordinatesBringTheImageOrAClearMessage)
{
    Model model = square(true);
    model.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};

    EXPECT_TRUE(show(model).textured());
    EXPECT_TRUE(m_err.empty()) << ::testing::PrintToString(m_err);

    ModelScene missing(kShaders);
    StdCapture capture;
    ASSERT_TRUE(missing.init(model, "no/such/image.png", kSize, kSize));
    missing.render();
    const std::vector<std::string> err = capture.errLines();
    EXPECT_FALSE(missing.textured());
    ASSERT_EQ(err.size(), 1u) << ::testing::PrintToString(err);
    EXPECT_NE(err[0].find("no/such/image.png"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("untextured"), std::string::npos) << err[0];
    EXPECT_GT(brightness(centre()), 3 * 150);
}

}  // namespace
