#ifndef CORVALE_MESHVIEW_VIEWER_MODELSCENE_H
#define CORVALE_MESHVIEW_VIEWER_MODELSCENE_H

#include "BoundingSphere.h"
#include "Light.h"
#include "OrbitCamera.h"
#include "ProjMatrix.h"
#include "VBO.h"
#include "ViewMatrix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Shaderprogram;
class Texture;
struct Model;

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

    // Needs the GL context. Builds the program, uploads the model (lit where
    // it has normals: CreaseNormals gives a mesh its own), frames it for a
    // viewport of this size, and, when the model has texture coordinates,
    // loads the image (empty: the bundled texture), or each material group's
    // own image when it has groups. An image that cannot be read is reported
    // and the model (or the group) is shown untextured. False, after a log line,
    // when the program cannot be built.
    bool init(const Model& model, const std::string& image, int width, int height);
    // moving: the user is dragging the view; a large mesh is drawn as its
    // coarse preview so that the picture keeps up with the pointer.
    void render(bool moving = false);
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
    // Material groups drawn with their own image.
    std::size_t texturedGroups() const;
    // Triangles drawn while moving; all of them for a small mesh.
    std::size_t previewTriangles() const { return m_previewTriangles; }

private:
    // A run of triangles drawn in one colour and image; its preview is the
    // run's first previewTriangles triangles.
    struct Group {
        std::size_t firstTriangle = 0;
        std::size_t triangleCount = 0;
        std::size_t previewTriangles = 0;
        float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Groups whose materials name the same image share it.
        std::shared_ptr<Texture> texture;
    };

    bool buildProgram();
    void upload(const Model& model);
    void makeGroups(const Model& model);
    void uploadTriangles(const std::vector<std::uint32_t>& triangles);
    void loadTexture(const std::string& file);
    void loadGroupTextures(const Model& model, const std::string& image);
    // Null, after a message naming what is then shown untextured, when the
    // image cannot be read or is too large for the driver.
    static std::unique_ptr<Texture> readTexture(const std::string& file, const std::string& shownUntextured);
    void renderGroups(bool preview);
    void sendUniforms();
    float aspect() const;
    static int largestPoint();

    std::string m_shaderFolder;
    std::unique_ptr<Shaderprogram> m_program;
    std::unique_ptr<Texture> m_texture;
    std::vector<Group> m_groups;
    VBO m_buffers;
    std::size_t m_previewTriangles = 0;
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

#endif
