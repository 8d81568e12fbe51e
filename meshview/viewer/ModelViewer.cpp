#include "ModelViewer.h"

#include "ModelFile.h"
#include "ModelInput.h"
#include "ModelScene.h"
#include "Shell.h"
#include "UnitFrame.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <utility>

namespace {

const int kWidth = 800;
const int kHeight = 600;

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Frames are drawn only when something changed, so a still view costs no
// CPU and what a screenshot shows is exactly what the user set.
void runLoop(ModelScene& scene, SDL_Joystick* joy)
{
    ModelInput input(scene, [](int width, int height) { Shell::ResizeWindow(width, height); });
    bool done = false;
    while (!done) {
        if (input.takeRedraw()) {
            scene.render(input.moving());
            SDL_GL_SwapBuffers();
        }
        Shell::WaitEvents(input, joy, done);
    }
}

// The scene's GL objects must go before SDL takes the context down.
int showModel(Model model, const std::string& image, SDL_Joystick*& joy)
{
    ModelScene scene(MESHVIEW_RESOURCE_ROOT "/shader");
    if (!scene.init(model, image, kWidth, kHeight)) {
        std::cerr << "Main: Error: Init failed!" << std::endl;
        return 1;
    }
    // The buffers hold the model now; the arrays would only double the memory.
    model = Model();
    std::cout << "____ Main: Init OK!" << std::endl;
    // The event drain updates the joystick subsystem, so it must be up.
    initJoystick(joy);
    runLoop(scene, joy);
    return 0;
}

}  // namespace

int ModelViewer::Run(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: meshview [MODEL.ply [IMAGE]]" << std::endl;
        return 1;
    }
    const std::string path = argv[1];
    const std::string image = argc > 2 ? argv[2] : "";
    Model model;
    try {
        model = Load(path);
    } catch (const std::exception& e) {
        std::cerr << "ModelViewer: " << path << ": " << e.what() << std::endl;
        return 1;
    }

    if (!Shell::InitVideo())
        return 1;
    const std::string title = "Corvale v0.2 - " + baseName(path);
    WindowSpec spec{kWidth, kHeight, false, 0};
    spec.title = title.c_str();
    if (!Shell::OpenWindow(spec)) {
        SDL_Quit();
        return 1;
    }
    int status = 1;
    SDL_Joystick* joy = nullptr;
    try {
        status = showModel(std::move(model), image, joy);
    } catch (const std::exception& e) {
        std::cerr << "ModelViewer: " << e.what() << std::endl;
    }
    Shell::Shutdown(joy);
    return status;
}

Model ModelViewer::Load(const std::string& path)
{
    std::cout << "ModelViewer: Loading " << path << std::endl;
    const auto start = std::chrono::steady_clock::now();
    Model model = ModelFile::Read(path);
    for (const std::string& warning : model.warnings)
        std::cerr << "ModelViewer: " << path << ": warning: " << warning << std::endl;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << "ModelViewer: " << model.FormatName() << ", " << model.vertexCount << " vertices, "
              << model.TriangleCount() << " triangles" << (model.IsPointCloud() ? " (point cloud)" : "")
              << ", attributes: " << model.AttributeList() << std::endl;
    std::cout << "ModelViewer: " << model.FileType() << " loading: " << ms << "ms" << std::endl;
    // The view then works in ordinary numbers, whatever the model's scale
    // or its distance from the origin.
    UnitFrame::Fit(model.positions);
    return model;
}
