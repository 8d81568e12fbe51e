/*
 * Draws small generated models with ModelScene in the fixture's GL window and judges them by the
 * pixels read back, the number of triangles generated and the captured messages. show() makes a
 * new scene and draws its first frame; a test then changes the scene, renders again and reads the
 * window through centre(), pixel() or frame(). Every scene draws into the same window, so a
 * picture must be read before another scene renders. Whatever differs from kBackground counts as
 * part of the model.
 */
#include "ColorMap.h"
#include "CreaseNormals.h"
#include "GlFixture.h"
#include "ModelScene.h"
#include "Model.h"
#include "PngWriter.h"
#include "ResourceRoot.h"
#include "StdCapture.h"
#include "TempDir.h"
#include "TestMeshes.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// Compared for equality, without tolerance. If the viewer's clear colour changes, this must
// follow, or the whole window would count as model.
const Rgb kBackground = {41, 46, 56};
// The fixture's window side.
const int kSide = 64;
const std::string kShaders = ResourceRoot::Path("shader");

// A square of side 2 in the xy plane, facing +z when counter-clockwise.
Model square(bool counterClockwise)
{
    Model model;
    model.vertexCount = 4;
    model.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    // Both lists describe the same two triangles along the diagonal from corner 0 to 2. Swapping
    // the last two corners of each, 0 1 2 to 0 2 1, turns the square's front to the other side.
    model.triangles =
        counterClockwise ? std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2};
    return model;
}

class ModelSceneTest : public GlFixture {
protected:
    // The helpers outside the fixture index pixels with kSide, so a different window size would
    // make them read the wrong ones.
    static_assert(kSize == kSide, "the pixel helpers read the fixture's window");
    // The scene's GL objects must go while the context exists.
    void TearDown() override
    {
        m_scene.reset();
        GlFixture::TearDown();
    }

    // Draws the model as the viewer's first frame shows it.
    ModelScene& show(const Model& model, const std::string& image = "")
    {
        // This destroys the scene of an earlier call, so a reference that show() returned before
        // is dead from here on.
        m_scene = std::make_unique<ModelScene>(kShaders);
        StdCapture capture;
        EXPECT_TRUE(m_scene->init(model, image, kSize, kSize));
        m_scene->render();
        // Replaced on each call: m_err holds the messages of the latest init and first frame only.
        m_err = capture.errLines();
        return *m_scene;
    }

    Rgb centre() { return pixel(kSize / 2, kSize / 2); }
    // Four bytes per pixel, RGBA, row by row from the bottom of the window.
    static std::vector<std::uint8_t> frame() { return GlWindow::readPixels(0, 0, kSize, kSize); }

    // The sum of three channels, 0 to 765, which is why thresholds are written like 3 * 150: an
    // average of 150 per channel.
    static int brightness(const Rgb& rgb) { return rgb[0] + rgb[1] + rgb[2]; }

    // The square drawn in one vertex colour: how the map's colour at t
    // (NaN: the grey of no value) looks once lit as the viewer lights vertex
    // colours.
    Rgb plainColour(float t, bool withNormals, ColorMap::Kind kind)
    {
        float rgb[3];
        ColorMap::Colour(kind, t, rgb);
        Model model = square(true);
        // All four corners get the same colour, so interpolation between them cannot change it.
        for (int v = 0; v < 4; ++v)
            model.colors.insert(model.colors.end(), {rgb[0], rgb[1], rgb[2], 1.0f});
        if (withNormals)
            model.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        // A scene of its own, so that m_scene and references to it stay valid. It does overwrite
        // the picture in the window, so callers ask for the expected colour before they render
        // what they compare with it.
        ModelScene plain(kShaders);
        EXPECT_TRUE(plain.init(model, "", kSize, kSize));
        plain.render();
        return centre();
    }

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
    // Turning the winding round must not change the shade at all, so the two colours are compared
    // exactly.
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
    // The lead of red over the other channels shows the vertex colour even where the light adds to
    // all three.
    EXPECT_GT(rgb[0] - rgb[1], 100);
    EXPECT_GT(rgb[0] - rgb[2], 100);
}

// The pixels of one connected patch that is not background.
struct Blob {
    // The bounds start inside out, so the first pixel sets all four: a pixel at x 10 gives left
    // min(64, 10) = 10 and right max(-1, 10) = 10.
    int left = kSide, bottom = kSide, right = -1, top = -1;
    int pixels = 0;
    std::array<int, 3> centreColour{};
};

// Scans the picture row by row; each model pixel not seen yet starts a new patch, which is then
// flooded to its edges before the scan goes on.
std::vector<Blob> blobs(const std::vector<std::uint8_t>& rgba)
{
    auto at = [&](int x, int y) {
        return Rgb{rgba[4 * (y * kSide + x)], rgba[4 * (y * kSide + x) + 1], rgba[4 * (y * kSide + x) + 2]};
    };
    std::vector<bool> seen(kSide * kSide, false);
    std::vector<Blob> found;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (seen[y * kSide + x] || at(x, y) == kBackground)
                continue;
            Blob blob;
            std::vector<std::array<int, 2>> todo{{x, y}};
            // Pixels are marked when they enter the list, not when they leave it. Otherwise a
            // pixel reached from two neighbours would be listed and counted twice.
            seen[y * kSide + x] = true;
            while (!todo.empty()) {
                // Copied, not referenced, because the next line removes the element.
                const auto [px, py] = todo.back();
                todo.pop_back();
                ++blob.pixels;
                blob.left = std::min(blob.left, px), blob.right = std::max(blob.right, px);
                blob.bottom = std::min(blob.bottom, py), blob.top = std::max(blob.top, py);
                // Only the four direct neighbours join a patch, so two patches that touch at a
                // corner remain two.
                for (const auto& d : {std::array<int, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + d[0], ny = py + d[1];
                    // The range checks come first; they keep the index into seen and the picture
                    // inside the window.
                    if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide && !seen[ny * kSide + nx]
                        && at(nx, ny) != kBackground) {
                        seen[ny * kSide + nx] = true;
                        todo.push_back({nx, ny});
                    }
                }
            }
            // The middle of the bounding box, rounded down: columns 20 to 29 give 24. It lies
            // within the patch for the discs measured here, but need not for other shapes.
            const Rgb middle = at((blob.left + blob.right) / 2, (blob.bottom + blob.top) / 2);
            blob.centreColour = {middle[0], middle[1], middle[2]};
            found.push_back(blob);
        }
    return found;
}

// Four points spread over a square, one of them yellow, the others white.
Model fourPoints(bool coloured)
{
    Model model;
    model.vertexCount = 4;
    model.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    if (coloured) {
        model.colors = {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    }
    return model;
}

TEST_F(ModelSceneTest, PointsAreRoundDiscsOfTheChosenSize)
{
    ModelScene& scene = show(fourPoints(false));
    EXPECT_EQ(scene.pointSize(), 10) << "four points framed in a small window get the largest start size";
    EXPECT_EQ(centre(), kBackground);
    for (int size : {10, 7, 4}) {
        // changePointSize takes a difference, not a size: going from 10 to 7 passes -3.
        scene.changePointSize(size - scene.pointSize());
        ASSERT_EQ(scene.pointSize(), size);
        scene.render();
        const std::vector<std::uint8_t> rgba = frame();
        const std::vector<Blob> found = blobs(rgba);
        ASSERT_EQ(found.size(), 4u) << "size " << size;
        for (const Blob& blob : found) {
            // A disc may come out one pixel narrower than asked, depending on where its centre
            // falls on the pixel grid.
            EXPECT_GE(blob.right - blob.left + 1, size - 1) << size;
            EXPECT_LE(blob.right - blob.left + 1, size) << size;
            EXPECT_GE(blob.top - blob.bottom + 1, size - 1) << size;
            EXPECT_LE(blob.top - blob.bottom + 1, size) << size;
            // A disc covers pi/4 of its square; the square's corners stay empty.
            EXPECT_GT(blob.pixels, 0.6 * size * size) << size;
            // For size 10 the two limits are 60 and 90 pixels: a disc has about 79, a full square
            // 100.
            EXPECT_LT(blob.pixels, 0.9 * size * size) << size;
            // At size 4 the pixels are too coarse for a corner of the box to be sure to stay
            // empty.
            if (size >= 7) {
                EXPECT_EQ(pixel(blob.left, blob.bottom), kBackground);
                EXPECT_EQ(pixel(blob.right, blob.top), kBackground);
            }
        }
    }
}

TEST_F(ModelSceneTest, PointsKeepTheirColourWhateverTheirNormals)
{
    Model model = fourPoints(true);
    ModelScene& probe = show(model);
    // Normals facing the viewer, and normals in the plane of the screen.
    ViewMatrix modelview(1);
    // The matrix is copied out here, because the show() calls below replace the scene that probe
    // refers to. The pointer m then stays valid as long as modelview does.
    probe.camera().LoadModelView(modelview);
    const float* m = modelview.c_array();
    // The rows of the view's rotation are the screen's axes in model space. With column by column
    // storage the third row is elements 2, 6 and 10, pointing at the viewer, and the first is 0, 4
    // and 8, pointing across the screen.
    const float towardsViewer[3] = {m[2], m[6], m[10]};
    const float inScreenPlane[3] = {m[0], m[4], m[8]};
    const struct {
        const char* name;
        const float* normal;
        // Normals seen edge-on may darken a point, so the limit is lower there, but they may not
        // change its hue.
        int minimumYellow;
    } cases[] = {
        {"no normals", nullptr, 250}, {"facing", towardsViewer, 250}, {"in the screen plane", inScreenPlane, 150}};
    for (const auto& c : cases) {
        model.normals.clear();
        // A null normal ends the loop at once and leaves the model without normals.
        for (int v = 0; c.normal && v < 4; ++v)
            model.normals.insert(model.normals.end(), c.normal, c.normal + 3);
        show(model);
        const std::vector<Blob> found = blobs(frame());
        ASSERT_EQ(found.size(), 4u) << c.name;
        int yellow = 0;
        for (const Blob& blob : found) {
            const auto& rgb = blob.centreColour;
            // Blue tells the discs apart: yellow has next to none, while white keeps it even when
            // darkened.
            if (rgb[2] < 10) {
                ++yellow;
                EXPECT_GE(rgb[0], c.minimumYellow) << c.name;
                // Shading must scale red and green alike; a difference would be a tint.
                EXPECT_EQ(rgb[0], rgb[1]) << c.name;
            } else {
                // White, at least half as bright, and far from the background.
                EXPECT_GE(std::min({rgb[0], rgb[1], rgb[2]}), 128) << c.name;
                EXPECT_EQ(rgb[0], rgb[2]) << c.name;
            }
        }
        EXPECT_EQ(yellow, 1) << c.name;
    }
}

// The share of the model's pixels whose brightness falls into the three
// brightness bands of 12 levels that hold the most of them.
double shareInThreeBands(const std::vector<std::uint8_t>& rgba)
{
    // One slot per possible brightness, 0 to 765, hence the extra one.
    std::vector<int> histogram(3 * 255 + 1, 0);
    int total = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        if (Rgb{rgba[i], rgba[i + 1], rgba[i + 2]} == kBackground)
            continue;
        ++histogram[rgba[i] + rgba[i + 1] + rgba[i + 2]];
        ++total;
    }
    int covered = 0;
    for (int band = 0; band < 3; ++band) {
        int best = 0, bestStart = 0;
        // The band slides one level at a time, so it can settle around a cluster wherever that
        // lies instead of splitting it at a fixed boundary.
        for (int start = 0; start + 12 <= int(histogram.size()); ++start) {
            int sum = 0;
            for (int k = start; k < start + 12; ++k)
                sum += histogram[k];
            if (sum > best)
                best = sum, bestStart = start;
        }
        covered += best;
        // The pixels of the chosen band are taken out, so the next round finds another cluster and
        // none is counted twice.
        std::fill(histogram.begin() + bestStart, histogram.begin() + bestStart + 12, 0);
    }
    // A picture without model pixels gives 0 rather than a division by zero, and so fails the
    // check for flat faces.
    return total ? double(covered) / total : 0.0;
}

TEST_F(ModelSceneTest, ACubeWithoutNormalsShowsThreeFlatFacesNotAPillow)
{
    Model creased = cubeWithoutNormals();
    CreaseNormals::Apply(creased);
    show(creased);
    const std::vector<std::uint8_t> flat = frame();
    EXPECT_GT(blobs(flat).size(), 0u);
    // At most three faces of a cube can be seen at once. When each is flat its pixels share nearly
    // one brightness, so three bands hold almost all of them.
    EXPECT_GT(shareInThreeBands(flat), 0.97);

    Model smooth = cubeWithoutNormals();
    // With a limit of 180 degrees no edge counts as a crease, so the normals are averaged across
    // the cube's edges and its brightness runs smoothly.
    CreaseNormals::Apply(smooth, 180.0f);
    show(smooth);
    EXPECT_LT(shareInThreeBands(frame()), 0.7) << "all-smooth normals round the cube off";
}

TEST_F(ModelSceneTest, WireframeLeavesTheInsideOfFacesEmpty)
{
    ModelScene& scene = show(square(true));
    ASSERT_NE(centre(), kBackground);
    // The return value is the new state, true for wireframe. The picture changes only with the
    // next render.
    EXPECT_TRUE(scene.toggleWireframe());
    scene.render();
    // The diagonal from corner 0 to 2 runs through the centre; beside it is empty.
    EXPECT_EQ(pixel(kSize / 2 + 8, kSize / 2 - 8), kBackground);
    EXPECT_FALSE(scene.toggleWireframe());
    scene.render();
    EXPECT_NE(pixel(kSize / 2 + 8, kSize / 2 - 8), kBackground);
}

// A square of side 2 cut into a fine grid of triangles, rolling in waves
// that the light picks out, with smooth normals.
Model wavySheet(std::uint32_t side)
{
    // Gives side * side vertices and 2 * (side - 1) * (side - 1) triangles; a side of 320 makes
    // 203522. The side must be at least 2, because the coordinates are divided by side - 1.
    Model model;
    model.vertexCount = side * side;
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x) {
            // Maps the grid index to -1..1: for a side of 5, x = 0, 2 and 4 give -1, 0 and 1.
            const float u = 2.0f * x / (side - 1) - 1, v = 2.0f * y / (side - 1) - 1;
            model.positions.insert(model.positions.end(), {u, v, 0.25f * std::sin(4 * u) * std::cos(3 * v)});
        }
    for (std::uint32_t y = 0; y + 1 < side; ++y)
        for (std::uint32_t x = 0; x + 1 < side; ++x) {
            // The corners of one cell: a and b below, c and d above them. Both triangles run
            // counter-clockwise seen from +z, so the sheet faces one way throughout.
            const std::uint32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            model.triangles.insert(model.triangles.end(), {a, b, d, a, d, c});
        }
    CreaseNormals::Apply(model, 180.0f);
    return model;
}

// The triangles one frame sends down the pipeline.
GLuint drawnTriangles(ModelScene& scene, bool moving, const ModelScene::Interrupted& interrupted = nullptr)
{
    // Counts the triangles with a GL query around the render call, so the number is what was
    // really submitted, not what the scene reports. If the callback stops the frame, only the part
    // before the stop is counted.
    GLuint query = 0, count = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    scene.render(moving, interrupted);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    // Asking for GL_QUERY_RESULT waits until the count is ready, so no polling is needed.
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return count;
}

TEST_F(ModelSceneTest, LargeMeshesMoveAsASimplifiedLitCopySmallOnesAsThemselves)
{
    const Model sheet = wavySheet(320);
    ModelScene& large = show(sheet);
    const GLuint all = 2 * 319 * 319;
    const std::vector<std::uint8_t> still = frame();
    // Before refine() there is no simplified copy, and a moving frame draws every triangle.
    EXPECT_EQ(drawnTriangles(large, true), all) << "whole until refined";
    {
        StdCapture quiet;
        large.refine(sheet);
    }
    EXPECT_EQ(drawnTriangles(large, false), all);
    // The window still holds the full frame drawn for the count just above.
    EXPECT_EQ(frame(), still) << "the drawing order changes nothing in the picture";
    const GLuint preview = drawnTriangles(large, true);
    EXPECT_EQ(preview, large.previewTriangles());
    // The copy must be smaller than the mesh but not crude: more than 50880 of its 203522
    // triangles, and no more than 80000.
    EXPECT_GT(preview, all / 4);
    EXPECT_LE(preview, 80000u);
    const std::vector<std::uint8_t> moving = frame();
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL) << "faces, not their corners";

    // The same surface, shaded the same way: the same pixels covered (but
    // for a few along the outline), and the light's bands where the full
    // frame has them.
    int covered = 0, holes = 0, lightest = 0, darkest = 3 * 255;
    long difference = 0;
    // Compares the two pictures pixel by pixel, over those that the full frame covers.
    for (std::size_t i = 0; i + 3 < still.size(); i += 4) {  // RGBA
        const Rgb a = {still[i], still[i + 1], still[i + 2]}, b = {moving[i], moving[i + 1], moving[i + 2]};
        if (a == kBackground)
            continue;
        ++covered;
        // Adds 1 where the moving frame shows background through the surface.
        holes += b == kBackground;
        lightest = std::max(lightest, brightness(b));
        darkest = std::min(darkest, brightness(b));
        difference += std::abs(brightness(a) - brightness(b));
    }
    EXPECT_GT(covered, kSize * kSize / 4);
    // One covered pixel in a hundred may be lost, which leaves room for the outline but not for
    // gaps in the surface.
    EXPECT_LE(holes, covered / 100) << holes;
    EXPECT_GT(lightest - darkest, 150) << "lit: the waves show";
    EXPECT_LT(difference, 6 * covered) << "mean brightness difference per covered pixel";
    // After moving, a still frame must be the full mesh again, exactly as before.
    large.render(false);
    EXPECT_EQ(frame(), still);

    const Model smallSheet = wavySheet(200);
    ModelScene& small = show(smallSheet);
    {
        StdCapture quiet;
        small.refine(smallSheet);
    }
    // 79202 triangles, just under the 80000 allowed for a moving frame, so the mesh serves as its
    // own preview and the picture stays identical.
    EXPECT_EQ(small.previewTriangles(), 2u * 199 * 199);
    const std::vector<std::uint8_t> smallStill = frame();
    EXPECT_EQ(drawnTriangles(small, true), 2u * 199 * 199);
    EXPECT_EQ(frame(), smallStill);
}

// Two slices and a part of a third, as one mesh and as many small groups.
TEST_F(ModelSceneTest, AFrameOfManyTrianglesIsDrawnInSlicesThatInputMayCutShort)
{
    const std::size_t slice = ModelScene::kSliceTriangles;
    // 2 * 759 * 759 makes 1152162 triangles. The checks below make sure that this is between two
    // and three slices; if the slice size changes, the side has to change with it.
    Model sheet = wavySheet(760);
    const std::size_t all = sheet.TriangleCount();
    ASSERT_GT(all, 2 * slice);
    ASSERT_LT(all, 3 * slice);
    Model grouped = sheet;
    const std::size_t groups = 1000;
    for (std::size_t g = 0; g < groups; ++g) {
        MaterialGroup group;
        // Each group ends where the same formula starts the next, so rounding leaves no gap and no
        // overlap: the first two start at 0 and 1152. The last ends at the full count.
        group.firstTriangle = all * g / groups;
        group.triangleCount = all * (g + 1) / groups - group.firstTriangle;
        grouped.groups.push_back(group);
    }
    for (const Model* model : {&sheet, &grouped}) {
        SCOPED_TRACE(model->groups.empty() ? "one mesh" : "many groups");
        ModelScene& scene = show(*model);
        const std::vector<std::uint8_t> whole = frame();
        int asked = 0;
        // This callback would stop the frame at its third question. Three slices leave only two
        // places to ask, so the frame is completed.
        EXPECT_EQ(drawnTriangles(scene, false, [&asked] { return ++asked > 2; }), all);
        EXPECT_EQ(asked, 2) << "once between two slices";
        EXPECT_EQ(frame(), whole);
        asked = 0;
        // Stopping at the first question leaves exactly one slice drawn, also when the mesh is
        // split into groups: slices are counted in triangles, not in groups.
        EXPECT_EQ(drawnTriangles(scene, false, [&asked] { return ++asked > 0; }), slice);
        // render() returns false for a frame cut short and true for a complete one. The complete
        // frame afterwards must show nothing left over from the cut one.
        EXPECT_FALSE(scene.render(false, [] { return true; }));
        EXPECT_TRUE(scene.render(false, [] { return false; }));
        EXPECT_EQ(frame(), whole);
    }
}

// side x side x side small cubes in a lattice with gaps between them, each
// with a flat normal per face.
Model latticeOfCubes(std::uint32_t side)
{
    const Model cube = cubeWithoutNormals();
    Model model;
    const float scale = 0.3f / float(side);  // half a cube's side: a gap as wide as a cube between them
    for (std::uint32_t i = 0; i < side * side * side; ++i) {
        // Unpacks the running number into a column, row and layer: for a side of 30, number 931 is
        // cube 1, 1, 1.
        const float centre[3] = {float(i % side), float(i / side % side), float(i / side / side)};
        // Each cube brings its own vertices, so its corner numbers are shifted by the vertices
        // already there. The count is raised only after the triangles have been added.
        const std::uint32_t first = std::uint32_t(model.vertexCount);
        // Cube centres are spread evenly within -1..1: for a side of 30 the first lies at -29/30
        // and the last at 29/30. k % 3 picks the axis, as positions come as x, y, z.
        for (std::size_t k = 0; k < cube.positions.size(); ++k)
            model.positions.push_back((2.0f * centre[k % 3] + 1.0f - float(side)) / float(side)
                                      + scale * cube.positions[k]);
        for (const std::uint32_t corner : cube.triangles)
            model.triangles.push_back(first + corner);
        model.vertexCount += cube.vertexCount;
    }
    CreaseNormals::Apply(model);
    return model;
}

// The mean brightness of the pixels that the model covers.
double meanBrightness(const std::vector<std::uint8_t>& rgba)
{
    double sum = 0.0;
    int covered = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const Rgb rgb = {rgba[i], rgba[i + 1], rgba[i + 2]};
        if (rgb == kBackground)
            continue;
        sum += rgb[0] + rgb[1] + rgb[2];
        ++covered;
    }
    // Between 0 and 765, as in brightness(); 0 when nothing is covered.
    return covered ? sum / covered : 0.0;
}

// Seen from several sides, so that each of the cubes' faces is at times
// turned to the viewer and at times edge-on.
TEST_F(ModelSceneTest, AModelOfManySmallPartsMovesAsBrightAsItStands)
{
    const Model lattice = latticeOfCubes(30);
    ModelScene& scene = show(lattice);
    {
        StdCapture quiet;
        scene.refine(lattice);
    }
    // Makes sure that the moving frame really uses a much smaller copy; otherwise the comparison
    // would set the model against itself.
    ASSERT_LT(scene.previewTriangles(), lattice.TriangleCount() / 2);
    for (const float degrees : {0.0f, 30.0f, 60.0f, 90.0f}) {
        // Starting from the reset view keeps the angles from adding up over the rounds. Orbit()
        // takes pixels of dragging, so the degrees are converted first.
        scene.resetView();
        scene.camera().Orbit(degrees / OrbitCamera::kDegreesPerPixel, 0.0f);
        scene.render(false);
        const double still = meanBrightness(frame());
        scene.render(true);
        const double moving = meanBrightness(frame());
        // Rules out a match between two nearly black pictures, since the tolerance below is a
        // share of the still brightness.
        EXPECT_GT(still, 200.0) << degrees;
        EXPECT_NEAR(moving, still, 0.2 * still) << degrees;
    }
}

TEST_F(ModelSceneTest, EachMaterialGroupMovesAsItsOwnSimplifiedCopy)
{
    Model sheet = wavySheet(320);
    // Triangles are stored row by row from the bottom, so halving the list halves the sheet:
    // 101761 triangles each, with the cut in the middle of a row.
    const std::size_t half = sheet.TriangleCount() / 2;  // the lower rows, then the upper ones
    sheet.groups.resize(2);
    const float red[3] = {1.0f, 0.1f, 0.1f}, blue[3] = {0.1f, 0.1f, 1.0f};
    for (std::size_t g = 0; g < 2; ++g) {
        sheet.groups[g].firstTriangle = g * half;
        // The second group takes whatever is left, so an odd count would lose no triangle.
        sheet.groups[g].triangleCount = g == 0 ? half : sheet.TriangleCount() - half;
        sheet.groups[g].hasMaterial = true;
        std::copy(g == 0 ? red : blue, (g == 0 ? red : blue) + 3, sheet.groups[g].diffuse);
    }
    ModelScene& scene = show(sheet);
    {
        StdCapture quiet;
        scene.refine(sheet);
    }
    // The preview total covers both groups together, and so does the limit of 80000.
    EXPECT_EQ(drawnTriangles(scene, true), scene.previewTriangles());
    EXPECT_LE(scene.previewTriangles(), 80000u);
    // Six pixels below and above the middle, clear of the seam between the groups. Were the two
    // simplified as one, or drawn with one material, these colours would mix or agree.
    const Rgb lower = pixel(kSize / 2, kSize / 2 - 6), upper = pixel(kSize / 2, kSize / 2 + 6);
    EXPECT_GT(lower[0], lower[2] + 60) << int(lower[0]) << " " << int(lower[2]);
    EXPECT_GT(upper[2], upper[0] + 60) << int(upper[0]) << " " << int(upper[2]);
}

// The square with its left corners at map coordinate left and its right
// ones at right (NaN: no value), facing the viewer when lit.
Model valuedSquare(float left, float right, bool withNormals)
{
    Model model = square(true);
    // In the order of the square's corners: lower left, lower right, upper right, upper left.
    for (float t : {left, right, right, left}) {
        const bool value = !std::isnan(t);
        // The second number says whether there is a value, 1 or 0. A missing value is passed on as
        // 0 with flag 0, so no NaN reaches the vertex data.
        model.mapCoordinates.insert(model.mapCoordinates.end(), {value ? t : 0.0f, value ? 1.0f : 0.0f});
    }
    if (withNormals)
        model.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    return model;
}

// The largest difference in any one channel, so that a strong shift in one is not hidden by
// agreement in the others.
int distance(const Rgb& a, const Rgb& b)
{
    int most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(int(a[c]) - int(b[c])));
    return most;
}

TEST_F(ModelSceneTest, ValuesAreInterpolatedAndLookedUpInTheMapPerPixel)
{
    const float nan = NAN;
    const struct {
        const char* name;
        ColorMap::Kind kind;
        float left, right;
        float middle;  // the map coordinate the middle shows; NaN: grey
    } cases[] = {
        {"the map's middle, not the average of its ends", ColorMap::Kind::Viridis, 0.0f, 1.0f, 0.5f},
        {"magma", ColorMap::Kind::Magma, 0.0f, 1.0f, 0.5f},
        {"a quarter", ColorMap::Kind::Viridis, 0.0f, 0.5f, 0.25f},
        {"below the range: the low end", ColorMap::Kind::Viridis, -3.0f, -1.0f, 0.0f},
        {"beyond the range: the high end", ColorMap::Kind::Viridis, 1.5f, 2.5f, 1.0f},
        {"no values at all: grey", ColorMap::Kind::Viridis, nan, nan, nan},
    };
    for (bool lit : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lit ? ", lit" : ""));
            // This draws into the same window, so it has to come before the scene under test
            // renders.
            const Rgb expected = plainColour(c.middle, lit, c.kind);
            m_scene = std::make_unique<ModelScene>(kShaders);
            m_scene->setColorMap(c.kind);
            ASSERT_TRUE(m_scene->init(valuedSquare(c.left, c.right, lit), "", kSize, kSize));
            EXPECT_TRUE(m_scene->coloursByValue());
            m_scene->render();
            // The window's side is even, so the pixel read lies half a pixel off the true middle
            // and its value is slightly off too. The tolerance allows for that and for rounding.
            EXPECT_LE(distance(centre(), expected), 8)
                << int(centre()[0]) << " " << int(centre()[1]) << " " << int(centre()[2]) << " vs " << int(expected[0])
                << " " << int(expected[1]) << " " << int(expected[2]);
        }
    }
    // What interpolating colours would show: far from the map's middle.
    const Rgb middle = plainColour(0.5f, false, ColorMap::Kind::Viridis);
    float low[3], high[3];
    ColorMap::Colour(ColorMap::Kind::Viridis, 0.0f, low);
    ColorMap::Colour(ColorMap::Kind::Viridis, 1.0f, high);
    Model blended = square(true);
    // Picks the low or the high end of the map for each corner, left to right as in valuedSquare.
    for (int v : {0, 1, 1, 0}) {
        const float* rgb = v ? high : low;
        blended.colors.insert(blended.colors.end(), {rgb[0], rgb[1], rgb[2], 1.0f});
    }
    show(blended);
    // Shows that the tolerance of 8 above can tell the two methods apart: blending the end colours
    // lands more than 60 away from the map's middle.
    EXPECT_GT(distance(centre(), middle), 60);
}

// A triangle with a corner without a value shows no made-up value between
// grey and the map: each pixel is either grey or a colour of the values that
// the other corners have.
TEST_F(ModelSceneTest, ACornerWithoutAValueMakesGreyNotAMadeUpValue)
{
    // The only two colours allowed, drawn unlit like the square below so that shading cannot shift
    // them.
    const Rgb grey = plainColour(NAN, false, ColorMap::Kind::Viridis);
    const Rgb top = plainColour(1.0f, false, ColorMap::Kind::Viridis);
    m_scene = std::make_unique<ModelScene>(kShaders);
    // The left corners have no value and the right ones have 1, so each of the two triangles has
    // at least one corner of either kind.
    ASSERT_TRUE(m_scene->init(valuedSquare(NAN, 1.0f, false), "", kSize, kSize));
    m_scene->render();
    int greys = 0, tops = 0, others = 0;
    const std::vector<std::uint8_t> rgba = frame();
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const Rgb rgb = {rgba[i], rgba[i + 1], rgba[i + 2]};
        if (rgb == kBackground)
            continue;
        // A narrow tolerance, for rounding only; a blend of grey and the map's colour would land
        // in others.
        if (distance(rgb, grey) <= 2)
            ++greys;
        else if (distance(rgb, top) <= 2)
            ++tops;
        else
            ++others;
    }
    // Both colours must fill a real area, so that the test does not pass on a picture that is all
    // grey or all map.
    EXPECT_GT(greys, 200);
    EXPECT_GT(tops, 200);
    EXPECT_EQ(others, 0);
}

TEST_F(ModelSceneTest, TextureCoordinatesBringTheImageOrAClearMessage)
{
    Model model = square(true);
    model.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};

    EXPECT_TRUE(show(model).textured());
    EXPECT_TRUE(m_err.empty()) << ::testing::PrintToString(m_err);

    ModelScene missing(kShaders);
    StdCapture capture;
    // An image that cannot be read is no reason to refuse the model: init still succeeds, and one
    // message tells what happened.
    ASSERT_TRUE(missing.init(model, "no/such/image.png", kSize, kSize));
    missing.render();
    const std::vector<std::string> err = capture.errLines();
    EXPECT_FALSE(missing.textured());
    ASSERT_EQ(err.size(), 1u) << ::testing::PrintToString(err);
    EXPECT_NE(err[0].find("no/such/image.png"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("untextured"), std::string::npos) << err[0];
    EXPECT_GT(brightness(centre()), 3 * 150);
}

// An image beyond what one model may decode is left unread, named in one
// line with its size, and the model shows in its surface colour.
TEST_F(ModelSceneTest, AnImageBeyondTheTextureBudgetLeavesTheModelUntextured)
{
    Model model = square(true);
    model.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    TempDir files;
    const std::string image = files.path("red.png");
    // Every sample is 0, so the image is black whatever the file is called. That sets it clearly
    // apart from the bright surface colour.
    PngWriter(8, 8, PNG_COLOR_TYPE_RGB, 8).samples(std::vector<std::uint16_t>(8 * 8 * 3, 0)).write(image);
    // The image has 8 * 8 = 64 pixels, so the two budgets lie on either side of the limit: a
    // budget of exactly its size still admits it, one pixel less does not.
    for (const std::uint64_t budget : {64u, 63u}) {
        SCOPED_TRACE(budget);
        ModelScene scene(kShaders);
        scene.setTexturePixels(budget);
        StdCapture capture;
        ASSERT_TRUE(scene.init(model, image, kSize, kSize));
        scene.render();
        const std::vector<std::string> err = capture.errLines();
        const std::vector<std::string> out = capture.outLines();
        const bool fits = budget == 64;
        EXPECT_EQ(scene.textured(), fits);
        // The loading line stands for the file being read; an image over the budget must not get
        // that far.
        EXPECT_EQ(std::count(out.begin(), out.end(), "Texture: Loading " + image), fits ? 1 : 0)
            << ::testing::PrintToString(out);
        if (fits) {
            EXPECT_TRUE(err.empty()) << ::testing::PrintToString(err);
            EXPECT_LT(brightness(centre()), 20) << "the black image";
        } else {
            EXPECT_EQ(err,
                      std::vector<std::string>{"ModelScene: the texture budget of 63 pixels per model leaves out 1 "
                                               "image: "
                                               + image + " (8x8); the model is shown untextured"});
            EXPECT_GT(brightness(centre()), 3 * 150) << "the surface colour";
        }
    }
}

// An image larger than the driver's largest texture is refused by its
// header, unread, with its size; the model shows in its surface colour.
TEST_F(ModelSceneTest, AnImageLargerThanTheDriverTakesIsRefusedBeforeItIsRead)
{
    Model model = square(true);
    model.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    GLint largest = 0;
    // The limit depends on the driver, so it is asked for and the image sizes and the expected
    // message are built from it.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    TempDir files;
    // One pixel too wide or too high, and a single pixel the other way, which keeps the files
    // small while still crossing the limit.
    for (const std::array<int, 2>& size : {std::array<int, 2>{1, largest + 1}, {largest + 1, 1}}) {
        const std::string image = files.path(std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png");
        // Grey needs one sample per pixel, so largest + 1 samples fill either shape.
        PngWriter(size[0], size[1], PNG_COLOR_TYPE_GRAY, 8)
            .samples(std::vector<std::uint16_t>(std::size_t(largest) + 1, 0))
            .write(image);
        SCOPED_TRACE(image);
        ModelScene scene(kShaders);
        StdCapture capture;
        ASSERT_TRUE(scene.init(model, image, kSize, kSize));
        scene.render();
        const std::vector<std::string> err = capture.errLines();
        const std::vector<std::string> out = capture.outLines();
        EXPECT_FALSE(scene.textured());
        EXPECT_EQ(
            err, std::vector<std::string>{"ModelScene: the image " + image + " (" + std::to_string(size[0]) + "x"
                                          + std::to_string(size[1]) + ") is larger than this driver's largest texture, "
                                          + std::to_string(largest) + " pixels a side; the model is shown untextured"});
        // No loading line: the size in the header was enough to refuse the image.
        EXPECT_EQ(std::count(out.begin(), out.end(), "Texture: Loading " + image), 0) << ::testing::PrintToString(out);
        EXPECT_GT(brightness(centre()), 3 * 150) << "the surface colour";
    }
}

}  // namespace
