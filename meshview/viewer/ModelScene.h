#ifndef CORVALE_MESHVIEW_VIEWER_MODELSCENE_H
#define CORVALE_MESHVIEW_VIEWER_MODELSCENE_H

#include "BoundingSphere.h"
#include "ColorMap.h"
#include "Light.h"
#include "OrbitCamera.h"
#include "ProjMatrix.h"
#include "TextureBudget.h"
#include "VBO.h"
#include "ViewMatrix.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Model.h"

class ColorMapTexture;
class Shaderprogram;
class Texture;

// The model viewer's scene: one model in vertex buffers, lit per pixel by a
// headlight and a soft fill light that both move with the view, seen through
// an orbiting camera that holds still until it is moved. A model with
// material groups is drawn one group at a time, each in its material's
// colour and image.
class ModelScene {
public:
    // The program's shader folder: absolute, fixed when the program is built.
    explicit ModelScene(const std::string& shaderFolder);
    ~ModelScene();
    ModelScene(const ModelScene&) = delete;
    ModelScene& operator=(const ModelScene&) = delete;

    // Before init: the map that shows a model coloured by a value
    // (Model::mapCoordinates).
    void setColorMap(ColorMap::Kind kind) { m_mapKind = kind; }
    // Before init: the most the model's images may have in pixels, all
    // together (TextureBudget::kPixels unless set).
    void setTexturePixels(std::uint64_t pixels) { m_texturePixels = pixels; }
    // Needs the GL context. Builds the program, uploads the model (lit where
    // it has normals: CreaseNormals gives a mesh its own), frames it for a
    // viewport of this size, and, when the model has texture coordinates,
    // loads the image (empty: the bundled texture), or each material group's
    // own image when it has groups. An image that cannot be read is reported
    // and the model (or the group) is shown untextured, and so are those
    // beyond the texture budget, named in one line. A model coloured by
    // a value shows the colour map instead of any image. False, after a log
    // line, when the program cannot be built.
    bool init(const Model& model, const std::string& image, int width, int height);
    // Once the first frame is on the screen: puts the model given to init
    // in drawing order (VertexCacheOrder), which makes every later frame
    // cheaper, and, for a mesh of more triangles than the preview's budget,
    // adds its simplified copy for the frames drawn while moving. Until
    // then the model is drawn whole, in its file's order, while moving too.
    // Throws std::invalid_argument for a model of other counts.
    void refine(const Model& model);

    // refine in two steps, so that its longest part can run on another
    // thread while the scene goes on drawing the model as it is.
    struct Refinement;
    // The part of refine that needs no GL context and touches nothing of
    // the scene; it owns the model. It looks at cancelled between its steps
    // and between material groups, and gives nothing once it is set (a
    // step under way, one call into the mesh library, runs to its end).
    using RefinementWork = std::function<std::optional<Refinement>(const std::atomic<bool>& cancelled)>;
    // Empty when there is nothing to refine. Throws as refine does.
    RefinementWork refinementWork(Model model) const;
    // The rest, on the GL thread: uploads what the work made.
    void applyRefinement(Refinement refinement);
    // moving: the user is dragging the view; a large mesh is drawn as its
    // simplified copy, lit as the model is, so that the picture keeps up
    // with the pointer and still shows the shape. A frame of many triangles
    // is drawn in slices; interrupted, when given, is asked between them,
    // and once it says yes the frame is left unfinished: false then, and
    // the frame must not be shown.
    using Interrupted = std::function<bool()>;
    static const std::size_t kSliceTriangles;
    bool render(bool moving = false, const Interrupted& interrupted = nullptr);
    void onResize(int width, int height);

    // Returns whether wireframe drawing is now on.
    bool toggleWireframe();
    // Whether the model is drawn as points (discs of pointSize() pixels).
    bool drawsPoints() const { return m_points; }
    int pointSize() const { return m_pointSize; }
    // Grows or shrinks the points by steps pixels; returns the new size.
    int changePointSize(int steps);
    void resetView();
    OrbitCamera& camera() { return m_camera; }
    int height() const { return m_height; }
    bool textured() const { return m_texture != nullptr; }
    bool coloursByValue() const { return m_valueMap != nullptr; }
    // Material groups drawn with their own image.
    std::size_t texturedGroups() const;
    // Triangles drawn while moving; all of them for a small mesh.
    std::size_t previewTriangles() const { return m_previewTriangles; }

private:
    // A run of triangles drawn in one colour and image, and the run of its
    // simplified copy (the run itself for a small mesh).
    struct Group {
        std::size_t firstTriangle = 0;
        std::size_t triangleCount = 0;
        std::size_t previewFirst = 0;
        std::size_t previewTriangles = 0;
        float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Groups whose materials name the same file share its image.
        std::shared_ptr<Texture> texture;
    };

    bool buildProgram();
    void upload(const Model& model);
    void uploadVertices(const Model& model);
    void makeGroups(const Model& model);
    // A run of triangles in the index buffer.
    struct Run {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    // The preview's triangles, empty for a small mesh, standing for the
    // model's groups (or the whole model, when groups is empty) with where
    // each group's run of them, and all of them, will start in the index
    // buffer.
    // Stops between groups once cancelled is set, with only some of them.
    static std::vector<std::uint32_t> Simplified(const Model& model, const std::vector<Run>& groups,
                                                 std::vector<Run>& groupPreviews, Run& preview,
                                                 const std::atomic<bool>& cancelled);
    // Appends at most budget triangles standing for count triangles from
    // first on; returns how many.
    static std::size_t AppendSimplified(const Model& model, std::size_t first, std::size_t count, std::size_t budget,
                                        std::vector<std::uint32_t>& preview);
    void loadTexture(const std::string& file);
    void loadGroupTextures(const Model& model, const std::string& image);
    // Null, after a message naming what is then shown untextured, when the
    // image cannot be read or is too large for the driver (known from its
    // header before it is decoded, where it has one); null and listed
    // in the budget, unread, when it does not fit in what is left of it.
    static std::unique_ptr<Texture> readTexture(const std::string& file, TextureBudget& budget,
                                                const std::string& shownUntextured);
    // Whether the image is no larger than the driver's largest texture;
    // false after a message naming it and its size.
    static bool fitsTheDriver(const std::string& file, const ImageHeader& header, const std::string& shownUntextured);
    // The budget's line of the images it left out, if any.
    static void reportLeftOut(const TextureBudget& budget, const std::string& shownUntextured);
    bool renderGroups(bool preview, const Interrupted& interrupted);
    // count triangles from first on; false when interrupted before a slice.
    bool drawTriangles(std::size_t first, std::size_t count, const Interrupted& interrupted);
    void sendUniforms();
    float aspect() const;
    static int largestPoint();

    std::string m_shaderFolder;
    std::unique_ptr<Shaderprogram> m_program;
    std::unique_ptr<Texture> m_texture;
    ColorMap::Kind m_mapKind = ColorMap::Kind::Viridis;
    std::uint64_t m_texturePixels = TextureBudget::kPixels;
    std::unique_ptr<ColorMapTexture> m_valueMap;
    std::vector<Group> m_groups;
    VBO m_buffers;
    // The model's own triangles open the index buffer; the preview's run,
    // for a model without groups, starts at triangle m_previewFirst.
    std::size_t m_triangleCount = 0;
    std::size_t m_previewFirst = 0;
    std::size_t m_previewTriangles = 0;
    bool m_refined = false;
    std::size_t m_drawnSinceAsked = 0;  // triangles of this frame since interrupted was last asked
    bool m_points = false;
    int m_pointSize = 2;
    int m_largestPoint = 1;
    bool m_lit = false;
    bool m_colours = false;
    bool m_wireframe = false;
    OrbitCamera m_camera;
    ViewMatrix m_modelview;
    ProjMatrix m_projection;
    Light m_headlight;
    Light m_fill;
    int m_width = 1;
    int m_height = 1;
};

struct ModelScene::Refinement {
    Model ordered;                       // in drawing order, the preview's own vertices appended
    std::vector<std::uint32_t> indices;  // the model's triangles, then the preview's
    std::vector<Run> groupPreviews;      // one per group
    Run preview;
    long workMs = 0;  // the work's own time, without waiting to be uploaded
};

#endif
