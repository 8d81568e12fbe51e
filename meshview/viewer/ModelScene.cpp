/*
 * Uploads a model to GL buffers and draws it through an orbit camera, with the images or colour
 * map it calls for. init makes the scene drawable with the mesh in its given order. Refinement is
 * a second stage: refinementWork returns a function that holds its own model and nothing of the
 * scene, so it can run apart from drawing, and applyRefinement uploads the result and sets the
 * preview ranges. render picks full or preview ranges and draws them in slices, between which it
 * can be interrupted.
 */
#include "ModelScene.h"

#include "ColorMapTexture.h"
#include "ElapsedMs.h"
#include "FileIdentity.h"
#include "ImageHeader.h"
#include "Model.h"
#include "PointSize.h"
#include "PreviewVertices.h"
#include "ResourceRoot.h"
#include "Shaderprogram.h"
#include "Texture.h"
#include "MeshSimplifier.h"
#include "VertexCacheOrder.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

// Beside the shaders, so that the viewer finds it from any working folder.
const char* const kBundledTexture = "meshview.app/Contents/Resources/texture1.png";
const float kBackground[4] = {0.16f, 0.18f, 0.22f, 1.0f};
// Used where no material gives a colour, and as the base colour of a mesh without groups.
const float kSurface[4] = {0.82f, 0.80f, 0.76f, 1.0f};
// Meshes with more triangles than this are drawn simplified to about this
// many while the view is being dragged, which llvmpipe draws in well under
// 40 ms of processor time. (Clustering reaches 80000 on a 2-million-triangle
// grid in less than half the time that it takes to reach 100000.)
const std::size_t kPreviewBudget = 80000;
// The image, if any, is on unit 0.
const int kValueMapUnit = 1;

using Clock = std::chrono::steady_clock;

// GL draws at most INT_MAX elements in one call.
void checkDrawable(std::size_t count, const char* what)
{
    if (count > std::size_t(INT_MAX))
        throw std::length_error(std::string("ModelScene::init - too many ") + what + " to draw");
}

template <typename T>
void* data(const std::vector<T>& array)
{
    // Drops const to fit the buffer setters. The model is const to its callers, so nothing may be
    // written through this pointer.
    return const_cast<T*>(array.data());
}

}  // namespace

// Input that cannot wait may cut a frame short between two slices; llvmpipe
// draws one in some 50 ms here (a frame of 16 million triangles in 1.7 s).
const std::size_t ModelScene::kSliceTriangles = std::size_t(1) << 19;

ModelScene::ModelScene(const std::string& shaderFolder) : m_shaderFolder(shaderFolder), m_modelview(1), m_projection(1)
{
    // A headlight shining along the view, and a fill from the upper left that
    // only lifts the shadow side. Both are directions, so every flat face is
    // lit evenly.
    m_headlight.Position(0.0f, 0.0f, 1.0f, 0.0f);
    m_headlight.Ambient(0.12f, 0.12f, 0.12f, 1.0f);
    m_headlight.Diffuse(0.78f, 0.78f, 0.78f, 1.0f);
    m_headlight.Specular(0.22f, 0.22f, 0.22f, 1.0f);
    m_fill.Position(-0.6f, 0.7f, 0.4f, 0.0f);
    m_fill.Ambient(0.0f, 0.0f, 0.0f, 1.0f);
    m_fill.Diffuse(0.28f, 0.29f, 0.32f, 1.0f);
    m_fill.Specular(0.0f, 0.0f, 0.0f, 1.0f);
}

ModelScene::~ModelScene() = default;

// Needs a current GL context. Returns false when the shaders cannot be built, and throws
// std::length_error for a model too large to draw or a group outside its triangles.
bool ModelScene::init(const Model& model, const std::string& image, int width, int height)
{
    if (!buildProgram())
        return false;
    glEnable(GL_DEPTH_TEST);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
    // Points are drawn as discs cut from the sprites' squares.
    glEnable(GL_POINT_SPRITE);
    // Comes before the choices below, which read the members it sets: m_points, m_valueMap and
    // m_groups.
    upload(model);
    // The size has to be known before the camera is framed, since aspect() divides the width and
    // height stored here.
    onResize(width, height);
    if (m_points) {
        m_largestPoint = largestPoint();
        m_pointSize = PointSize::Step(PointSize::ForCloud(model.vertexCount, width, height), 0, m_largestPoint);
        std::cout << "ModelScene: point size " << m_pointSize << " px (+ and - change it)" << std::endl;
    }
    m_camera.Frame(BoundingSphere::Of(model.positions), aspect());

    // One source of colour is chosen: the colour map first, then the materials' images, then the
    // given or bundled image. A given image that loses out is reported, not silently dropped.
    if (m_valueMap) {
        if (!image.empty())
            std::cout << "ModelScene: the colour map replaces the image; " << image << " is not used" << std::endl;
    } else if (!m_groups.empty())
        loadGroupTextures(model, image);
    else if (model.HasTexCoords())
        loadTexture(image.empty() ? ResourceRoot::Path(kBundledTexture) : image);
    else if (!image.empty())
        std::cout << "ModelScene: the model has no texture coordinates; " << image << " is not used" << std::endl;
    return true;
}

bool ModelScene::buildProgram()
{
    m_program = std::make_unique<Shaderprogram>(m_shaderFolder + "/model.vert", m_shaderFolder + "/model.frag");
    if (!m_program->initialize()) {
        std::cerr << "ModelScene: Could not initialize the shaders" << std::endl;
        return false;
    }
    // Attribute locations take effect at the next link, so they are bound before linkProgram. The
    // numbers have to agree with those the vertex buffers use.
    m_program->bindAttrib(0, "Vertex");
    m_program->bindAttrib(1, "Normal");
    m_program->bindAttrib(2, "TexCoord");
    m_program->bindAttrib(4, "Color");
    m_program->bindAttrib(5, "MapCoordinate");
    m_program->linkProgram();
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program->programID(), GL_LINK_STATUS, &linked);
    if (!linked) {
        std::cerr << "ModelScene: Could not link the shaders" << std::endl;
        return false;
    }
    // Bound once here. render does not bind the program again, so it has to be current still when
    // the uniforms are sent.
    m_program->bindShader();
    return true;
}

void ModelScene::upload(const Model& model)
{
    // Both counts are checked before anything changes, so a model that is too large throws with
    // the groups and buffers untouched.
    checkDrawable(model.vertexCount, "vertices");
    checkDrawable(model.triangles.size(), "triangle corners");
    const Clock::time_point start = Clock::now();
    makeGroups(model);
    uploadVertices(model);
    if (!model.IsPointCloud())
        m_buffers.SetIndices(long(model.triangles.size()), data(model.triangles));
    // Waits for GL to finish the transfer; without it the time printed could cover little more
    // than handing over the calls.
    glFinish();
    std::cout << "ModelScene: upload: " << ElapsedMs(start) << "ms" << std::endl;

    m_triangleCount = model.TriangleCount();
    // Until a refinement is applied the preview is the whole mesh, so render finds no smaller
    // preview and draws everything during a drag.
    m_previewFirst = 0;
    m_previewTriangles = m_triangleCount;
    m_points = model.IsPointCloud();
    m_lit = model.HasNormals();
    m_colours = model.HasColors();
    // Cleared first, so that a model without map coordinates does not keep an earlier map.
    m_valueMap.reset();
    if (!model.mapCoordinates.empty())
        m_valueMap = std::make_unique<ColorMapTexture>(m_mapKind);
}

void ModelScene::uploadVertices(const Model& model)
{
    const long vertices = long(model.vertexCount);
    m_buffers.SetVertices(vertices, data(model.positions));
    if (model.HasNormals())
        m_buffers.SetNormals(vertices, data(model.normals));
    if (model.HasTexCoords())
        m_buffers.SetTexCoords(vertices, data(model.texCoords));
    if (model.HasColors())
        m_buffers.SetColors(vertices, data(model.colors));
    if (!model.mapCoordinates.empty())
        m_buffers.SetMapCoordinates(vertices, data(model.mapCoordinates));
}

// Runs both stages one after the other. The flag stays false, so the work returns a result and
// value() does not throw.
void ModelScene::refine(const Model& model)
{
    const std::atomic<bool> never(false);
    if (const RefinementWork work = refinementWork(model))
        applyRefinement(work(never).value());
}

// Takes the model by value, so that the work owns its data and a caller that no longer needs the
// model can move it in. An empty function means that there is nothing to refine.
ModelScene::RefinementWork ModelScene::refinementWork(Model model) const
{
    if (m_refined || model.IsPointCloud())
        return {};
    // The preview's offset and the group runs rest on the counts of the model on show; with other
    // counts they would point at the wrong triangles.
    if (model.TriangleCount() != m_triangleCount || model.vertexCount != m_buffers.VertexCount())
        throw std::invalid_argument("ModelScene::refine - not the model that the scene shows");
    // Copied out of m_groups, so that the work reads nothing of the scene when it runs later.
    std::vector<Run> groups;
    for (const Group& group : m_groups)
        groups.push_back({group.firstTriangle, group.triangleCount});
    // Copies of the work share this one mesh, and the lambda, though const, can still empty it.
    // The work is therefore good for one run: a second would start from an empty model.
    auto shared = std::make_shared<Model>(std::move(model));
    return [shared, groups](const std::atomic<bool>& cancelled) -> std::optional<Refinement> {
        const Clock::time_point start = Clock::now();
        Refinement refinement;
        refinement.ordered = VertexCacheOrder::Reordered(*shared);
        *shared = Model();  // the ordered copy replaces it
        // Cancelling takes effect between stages: the reordering is finished first, while the
        // simplification also looks between groups.
        if (cancelled)
            return std::nullopt;
        std::vector<std::uint32_t> preview =
            Simplified(refinement.ordered, groups, refinement.groupPreviews, refinement.preview, cancelled);
        // Asked again because a cancelled simplification stops partway, with fewer preview runs
        // than groups; such a result must not be passed on.
        if (cancelled)
            return std::nullopt;
        // Done while the model is still whole and the preview a list of its own, since the next
        // steps move the triangles out and join the two lists.
        PreviewVertices::Separate(refinement.ordered, preview);
        refinement.indices = std::move(refinement.ordered.triangles);
        refinement.indices.insert(refinement.indices.end(), preview.begin(), preview.end());
        refinement.workMs = ElapsedMs(start);
        return refinement;
    };
}

void ModelScene::applyRefinement(Refinement refinement)
{
    // Two works can be made before either is applied; the first to arrive is kept and the other
    // dropped.
    if (m_refined)
        return;
    const Clock::time_point start = Clock::now();
    // A mesh within the preview budget brings no group runs. The sizes then differ, and the groups
    // keep their own triangles as their previews.
    if (refinement.groupPreviews.size() == m_groups.size()) {
        for (std::size_t g = 0; g < m_groups.size(); ++g) {
            m_groups[g].previewFirst = refinement.groupPreviews[g].first;
            m_groups[g].previewTriangles = refinement.groupPreviews[g].count;
        }
    }
    // A count of 0 means that no preview was made, so the range set by upload stays in force.
    if (refinement.preview.count > 0) {
        m_previewFirst = refinement.preview.first;
        m_previewTriangles = refinement.preview.count;
    }
    // Vertices and indices are replaced together, because the new indices refer to the refined
    // arrays; drawing between the two calls would mix old and new.
    uploadVertices(refinement.ordered);
    m_buffers.SetIndices(long(refinement.indices.size()), refinement.indices.data());
    glFinish();
    m_refined = true;
    std::cout << "ModelScene: drawing order and a preview of " << m_previewTriangles
              << " triangles: " << refinement.workMs + ElapsedMs(start) << "ms" << std::endl;
}

void ModelScene::makeGroups(const Model& model)
{
    m_groups.clear();
    for (const MaterialGroup& source : model.groups) {
        // Compared by subtraction because the sum of first and count could wrap around; the first
        // test keeps the difference from doing so. With 10 triangles, a group starting at 8 may
        // hold at most 2.
        if (source.firstTriangle > model.TriangleCount()
            || source.triangleCount > model.TriangleCount() - source.firstTriangle)
            throw std::length_error("ModelScene::init - a material group beyond the triangles");
        Group group;
        group.firstTriangle = source.firstTriangle;
        group.triangleCount = source.triangleCount;
        group.previewFirst = source.firstTriangle;
        group.previewTriangles = source.triangleCount;
        // Three components are copied, red, green and blue; the fourth keeps the value that Group
        // starts with.
        const float* colour = source.hasMaterial ? source.diffuse : kSurface;
        std::copy(colour, colour + 3, group.colour);
        m_groups.push_back(std::move(group));
    }
}

// The simplified mesh follows the model's own triangles in the index
// buffer, each group's share in a run of its own.
std::vector<std::uint32_t> ModelScene::Simplified(const Model& model, const std::vector<Run>& groups,
                                                  std::vector<Run>& groupPreviews, Run& preview,
                                                  const std::atomic<bool>& cancelled)
{
    const std::size_t total = model.TriangleCount();
    std::vector<std::uint32_t> triangles;
    if (total <= kPreviewBudget)
        return triangles;
    preview.first = total;
    if (groups.empty()) {
        preview.count = AppendSimplified(model, 0, total, kPreviewBudget, triangles);
        return triangles;
    }
    for (const Run& group : groups) {
        if (cancelled)
            break;
        // The budget is shared in proportion, rounded down but at least 1. Of 1,000,000 triangles,
        // a group of 250,000 gets 20,000, and a group of 5 gets 1 where rounding would give 0. The
        // minimum can carry the sum slightly over the budget.
        const std::size_t share = std::max<std::size_t>(1, kPreviewBudget * group.count / total);
        Run run;
        // Counted in triangles of the joined index buffer: after 1,000,000 full triangles and
        // 20,000 preview triangles, the next run starts at 1,020,000.
        run.first = total + triangles.size() / 3;
        run.count = AppendSimplified(model, group.first, group.count, share, triangles);
        // Added even when the run is empty, because applyRefinement matches runs to groups by
        // position and compares their number.
        groupPreviews.push_back(run);
        preview.count += run.count;
    }
    return triangles;
}

std::size_t ModelScene::AppendSimplified(const Model& model, std::size_t first, std::size_t count, std::size_t budget,
                                         std::vector<std::uint32_t>& preview)
{
    const std::vector<std::uint32_t> run =
        MeshSimplifier::Simplify(model.triangles.data() + 3 * first, count, model.positions, budget);
    preview.insert(preview.end(), run.begin(), run.end());
    return run.size() / 3;
}

void ModelScene::loadTexture(const std::string& file)
{
    TextureBudget budget(m_texturePixels);
    m_texture = readTexture(file, budget, "the model");
    reportLeftOut(budget, "the model is shown untextured");
}

void ModelScene::loadGroupTextures(const Model& model, const std::string& image)
{
    if (!image.empty())
        std::cout << "ModelScene: the model's materials choose its images; " << image << " is not used" << std::endl;
    bool untextured = false;
    TextureBudget budget(m_texturePixels);
    // Each file is read once, however its materials spell its path: many
    // materials often share one, and each copy would take the image's full
    // size in memory and texture memory.
    std::map<std::string, std::shared_ptr<Texture>> images;
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        const std::string& file = model.groups[i].texture;
        if (file.empty())
            continue;
        // Noted and passed over, so that the message comes once after the loop, not once per
        // group.
        if (!model.HasTexCoords()) {
            untextured = true;
            continue;
        }
        const std::string identity = FileIdentity::Of(file);
        // A failed read is stored too, as a null pointer, so a file that many groups share is
        // tried and reported once.
        auto known = images.find(identity);
        if (known == images.end())
            known = images.emplace(identity, readTexture(file, budget, "its material group")).first;
        m_groups[i].texture = known->second;
    }
    reportLeftOut(budget, budget.leftOutCount() == 1 ? "the material groups that use it are shown untextured"
                                                     : "the material groups that use them are shown untextured");
    if (untextured)
        std::cout << "ModelScene: the model has no texture coordinates; its materials are shown untextured"
                  << std::endl;
}

std::unique_ptr<Texture> ModelScene::readTexture(const std::string& file, TextureBudget& budget,
                                                 const std::string& shownUntextured)
{
    std::unique_ptr<Texture> texture;
    try {
        // A file that cannot be opened is left to Texture, whose message
        // names it as it always has.
        const std::optional<ImageHeader> header = ImageHeader::Read(file);
        // Both limits are tested on the header, before the image is decoded. The driver's comes
        // first, so an image it cannot take is not offered to the budget.
        if (header && !fitsTheDriver(file, *header, shownUntextured))
            return nullptr;
        if (header && !budget.admit(file, *header))
            return nullptr;
        texture = std::make_unique<Texture>(file, 0);
    } catch (const std::invalid_argument& e) {
        std::cerr << "ModelScene: cannot read the image " << file << " (" << e.what() << "); " << shownUntextured
                  << " is shown untextured" << std::endl;
        return nullptr;
    }
    GLint width = 0;
    // Asks about the texture bound at this moment, and so relies on the constructor above leaving
    // the new one bound.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    if (width == 0) {
        // More than the driver takes, whatever its size: GL keeps no image
        // at all.
        std::cerr << "ModelScene: the image " << file << " is too large for this driver; " << shownUntextured
                  << " is shown untextured" << std::endl;
        // GL can hold several error flags and returns one per call; emptying them keeps this
        // failure from showing up in a later check.
        while (glGetError() != GL_NO_ERROR) {
        }
        return nullptr;
    }
    return texture;
}

bool ModelScene::fitsTheDriver(const std::string& file, const ImageHeader& header, const std::string& shownUntextured)
{
    GLint largest = 0;
    // The limit is for one side. An image within it can still be refused, which is why readTexture
    // looks at the stored width afterwards.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (header.width <= largest && header.height <= largest)
        return true;
    std::cerr << "ModelScene: the image " << file << " (" << header.size()
              << ") is larger than this driver's largest texture, " << largest << " pixels a side; " << shownUntextured
              << " is shown untextured" << std::endl;
    return false;
}

void ModelScene::reportLeftOut(const TextureBudget& budget, const std::string& shownUntextured)
{
    if (budget.leftOutCount() > 0)
        std::cerr << "ModelScene: " << budget.leftOut() << "; " << shownUntextured << std::endl;
}

std::size_t ModelScene::texturedGroups() const
{
    return std::size_t(
        std::count_if(m_groups.begin(), m_groups.end(), [](const Group& g) { return g.texture != nullptr; }));
}

// Returns false when the caller's interruption cut the frame short; the colour buffer then holds
// only part of the model.
bool ModelScene::render(bool moving, const Interrupted& interrupted)
{
    const bool preview = moving && m_previewTriangles < m_triangleCount;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, m_wireframe ? GL_LINE : GL_FILL);
    glPointSize(float(m_pointSize));
    sendUniforms();
    if (m_texture)
        m_texture->Bind(0);
    if (m_valueMap)
        m_valueMap->Bind(kValueMapUnit);
    // The remainder of the last frame must not bring this frame's first question forward.
    m_drawnSinceAsked = 0;
    if (m_points) {
        // A point cloud is drawn in one call, so it cannot be interrupted.
        m_buffers.DrawPoints(0);
        return true;
    }
    if (!m_groups.empty())
        return renderGroups(preview, interrupted);
    if (preview)
        return drawTriangles(m_previewFirst, m_previewTriangles, interrupted);
    return drawTriangles(0, m_triangleCount, interrupted);
}

bool ModelScene::renderGroups(bool preview, const Interrupted& interrupted)
{
    for (const Group& group : m_groups) {
        const float* c = group.colour;
        // Replaces, for this group, the base_colour and use_texture that sendUniforms set for the
        // whole mesh.
        m_program->sendUniform("base_colour", c[0], c[1], c[2], c[3]);
        m_program->sendUniform("use_texture", group.texture ? 1.0f : 0.0f);
        if (group.texture)
            group.texture->Bind(0);
        const bool drawn = preview ? drawTriangles(group.previewFirst, group.previewTriangles, interrupted)
                                   : drawTriangles(group.firstTriangle, group.triangleCount, interrupted);
        if (!drawn)
            return false;
    }
    return true;
}

// Many small groups are asked about as often as one large group.
bool ModelScene::drawTriangles(std::size_t first, std::size_t count, const Interrupted& interrupted)
{
    while (count > 0) {
        // Asked only while triangles remain, so a frame whose last slice is full ends as complete,
        // not as interrupted.
        if (m_drawnSinceAsked >= kSliceTriangles) {
            m_drawnSinceAsked = 0;
            if (interrupted && interrupted())
                return false;
        }
        // Fills up the slice begun by earlier groups. A group of 600,000 draws 524,288, asks, then
        // draws 75,712; the next group's first slice is then at most 448,576. The counter is below
        // the limit here, so a slice is never empty.
        const std::size_t slice = std::min(count, kSliceTriangles - m_drawnSinceAsked);
        m_buffers.DrawElementRange(3 * first, 3 * slice);
        m_drawnSinceAsked += slice;
        first += slice;
        count -= slice;
    }
    return true;
}

void ModelScene::sendUniforms()
{
    m_camera.LoadModelView(m_modelview);
    m_camera.LoadProjection(m_projection, aspect());
    m_program->sendUniform("modelview_matrix", m_modelview.c_array(), false);
    m_program->sendUniform("projection_matrix", m_projection.c_array(), false);
    m_program->sendUniform("headlight", m_headlight.Position(), false);
    m_program->sendUniform("fill_light", m_fill.Position(), false);
    // These values serve a mesh without groups.
    m_program->sendUniform("base_colour", kSurface[0], kSurface[1], kSurface[2], kSurface[3]);
    m_program->sendUniform("use_colours", m_colours ? 1.0f : 0.0f);
    m_program->sendUniform("use_texture", m_texture ? 1.0f : 0.0f);
    m_program->sendUniform("lit", m_lit ? 1.0f : 0.0f);
    m_program->sendUniform("round_points", m_points ? 1.0f : 0.0f);
    // Samplers take the number of a texture unit. Despite its name, colour_map is the image; the
    // colour map's table is value_map.
    m_program->sendUniform("colour_map", 0);
    m_program->sendUniform("use_value_map", m_valueMap ? 1.0f : 0.0f);
    m_program->sendUniform("value_map", kValueMapUnit);
    m_program->sendUniform("value_map_entries", float(ColorMapTexture::kEntries));
    const float* grey = ColorMap::kNoValue;
    m_program->sendUniform("no_value_colour", grey[0], grey[1], grey[2], 1.0f);
}

void ModelScene::onResize(int width, int height)
{
    // At least 1 each way, so that aspect() neither divides by zero nor gives the projection a
    // ratio of zero.
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
    glViewport(0, 0, m_width, m_height);
}

// Returns the new state, which the key handler prints.
bool ModelScene::toggleWireframe() { return m_wireframe = !m_wireframe; }

int ModelScene::changePointSize(int steps) { return m_pointSize = PointSize::Step(m_pointSize, steps, m_largestPoint); }

// The largest point the driver draws.
int ModelScene::largestPoint()
{
    // Keeps 1 when the query fails, since GL then writes nothing.
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    // Dropping the fraction keeps the size within the driver's limit: 63.4 becomes 63.
    return int(range[1]);
}

// Passes the present aspect, which may differ from the one that init framed the model for.
void ModelScene::resetView() { m_camera.Reset(aspect()); }

// Converted before dividing: 800 by 600 gives about 1.33, where whole numbers would give 1.
float ModelScene::aspect() const { return float(m_width) / float(m_height); }
