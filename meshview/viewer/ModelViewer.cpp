#include "ModelViewer.h"

#include "CreaseNormals.h"
#include "ElapsedMs.h"
#include "ModelFile.h"
#include "ModelInput.h"
#include "ModelScene.h"
#include "OffscreenFrame.h"
#include "OutOfMemory.h"
#include "PictureFile.h"
#include "PropertyColours.h"
#include "RefinementThread.h"
#include "ResourceRoot.h"
#include "Shell.h"
#include "StopSignals.h"
#include "UnitFrame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iomanip>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// Six significant digits, and as many more as it takes to tell the ends of
// a range apart that lies far from zero (GPS times, map coordinates).
int RangeDigits(const PropertyColours::Range& range)
{
    const double extent = std::max(std::fabs(range.low), std::fabs(range.high));
    const double width = range.high - range.low;
    if (!(width > 0.0) || extent <= width)
        return 6;
    return std::min(17, 6 + static_cast<int>(std::ceil(std::log10(extent / width))));
}

void colourBy(Model& model, const ViewerOptions& options)
{
    std::optional<PropertyColours::Range> range;
    if (options.range)
        range = PropertyColours::Range{options.range->first, options.range->second};
    const PropertyColours::Result result = PropertyColours::Apply(model, range);
    std::cout << "ModelViewer: colour by " << options.colorBy;
    if (result.range)
        std::cout << std::setprecision(RangeDigits(*result.range)) << " from " << result.range->low << " to "
                  << result.range->high << std::setprecision(6);
    else
        std::cout << ": no vertex has a value";
    std::cout << " (" << ColorMap::Name(options.colorMap) << ")";
    if (result.range && result.withoutValue > 0)
        std::cout << "; " << result.withoutValue << " vertices without a value are grey";
    if (result.infinite > 0)
        std::cout << "; " << result.infinite << " vertices with non-finite values drawn grey";
    std::cout << std::endl;
}

const int kWidth = 800;
const int kHeight = 600;
// The window behind a picture drawn off screen only holds the GL context.
const int kPictureWindowWidth = 160;
const int kPictureWindowHeight = 120;

using Clock = std::chrono::steady_clock;

// Events looked at, at most, while a frame is drawn.
const int kPeekedEvents = 64;

// Whether input has come that a frame of a large model must not hold up: a
// request to quit or to step to another model (it stays queued for the
// event loop), or a signal.
bool urgentInputWaits()
{
    if (StopSignals::Requested())
        return true;
    SDL_PumpEvents();
    SDL_Event events[kPeekedEvents];
    const int count = SDL_PeepEvents(events, kPeekedEvents, SDL_PEEKEVENT, SDL_QUITMASK | SDL_KEYDOWNMASK);
    for (int i = 0; i < count; ++i)
        if (Shell::AsksToQuit(events[i]) || ModelInput::AsksToStep(events[i]))
            return true;
    return false;
}

// Wakes the event loop on a signal.
void pushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

std::string baseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string title(const std::string& path) { return "Corvale v0.2 - " + baseName(path); }

// What the counts leave unsaid: a model without triangles is drawn as points,
// unless it has no vertices either.
const char* kindOf(const Model& model)
{
    if (model.vertexCount == 0)
        return " (empty)";
    return model.IsPointCloud() ? " (point cloud)" : "";
}

// While a button drags the view, the pointer is hidden and grabbed: SDL then
// reports its motion without bounds, so a drag goes on turning past the
// window's edge until the button is let go. The pointer then shows again
// where the drag began.
void grabPointer(bool grab)
{
    static int x = 0, y = 0;
    if (grab) {
        SDL_GetMouseState(&x, &y);
        SDL_ShowCursor(SDL_DISABLE);
        SDL_WM_GrabInput(SDL_GRAB_ON);
    } else {
        SDL_WM_GrabInput(SDL_GRAB_OFF);
        SDL_WarpMouse(Uint16(x), Uint16(y));
        SDL_ShowCursor(SDL_ENABLE);
    }
}

}  // namespace

ModelViewer::ModelViewer(ViewerOptions options) : m_options(std::move(options)) {}

// The scene's GL objects must go before SDL takes the context down; a
// refinement under way is dropped first.
ModelViewer::~ModelViewer() { dropRefinement(); }

int ModelViewer::Run(int argc, char* argv[])
{
    ViewerOptions options;
    try {
        options = ViewerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "meshview: " << e.what() << "\n" << ViewerOptions::Usage() << std::flush;
        return 1;
    }
    if (options.help) {
        std::cout << ViewerOptions::Usage() << ModelInput::Controls() << std::flush;
        return 0;
    }
    ModelViewer viewer(std::move(options));
    // SDL would turn the signals into a quit event, which nothing reads
    // while a picture is drawn off screen or a model is read.
    StopSignals::Catch();
    Model model;
    std::size_t first = 0;
    const std::size_t count = viewer.m_options.models.size();
    const bool loaded = viewer.loadFrom(0, 1, count, model, first);
    if (StopSignals::Requested())
        return StopSignals::Status();
    if (!loaded)
        return 1;

    if (!Shell::InitVideo())
        return 1;
    const bool picture = !viewer.m_options.output.empty();
    const std::string caption = title(viewer.m_options.models[first]);
    WindowSpec spec{picture ? kPictureWindowWidth : kWidth, picture ? kPictureWindowHeight : kHeight, false, 0};
    spec.title = caption.c_str();
    if (!Shell::OpenWindow(spec)) {
        SDL_Quit();
        return 1;
    }
    int status = 1;
    SDL_Joystick* joy = nullptr;
    StopSignals::SetWake(pushQuit);
    try {
        if (picture) {
            status = viewer.writePicture(model);
        } else if (viewer.show(std::move(model), first)) {
            std::cout << "____ Main: Init OK!" << std::endl;
            // The event drain updates the joystick subsystem, so it must be up.
            initJoystick(joy);
            status = viewer.loop(joy);
        }
    } catch (const std::exception& e) {
        std::cerr << "ModelViewer: " << e.what() << std::endl;
    }
    StopSignals::SetWake(nullptr);
    // Dropped, it sends SDL no event any more.
    viewer.dropRefinement();
    viewer.m_input.reset();
    viewer.m_scene.reset();
    Shell::Shutdown(joy);
    return StopSignals::Requested() ? StopSignals::Status() : status;
}

bool ModelViewer::loadFrom(std::size_t index, int step, std::size_t stop, Model& model, std::size_t& found)
{
    const std::size_t count = m_options.models.size();
    for (std::size_t tried = 0; tried < count; ++tried) {
        const std::string& path = m_options.models[index];
        try {
            model = Load(path, m_options);
            prepare(model);
            found = index;
            return true;
        } catch (const std::bad_alloc&) {
            std::cerr << "ModelViewer: " << path << ": " << OutOfMemory::kWhileReading << std::endl;
        } catch (const std::exception& e) {
            std::cerr << "ModelViewer: " << path << ": " << e.what() << std::endl;
        }
        index = (index + count + std::size_t(step)) % count;
        if (index == stop)
            break;
    }
    return false;
}

void ModelViewer::prepare(Model& model) const
{
    if (model.HasNormals() || model.IsPointCloud())
        return;
    const Clock::time_point start = Clock::now();
    const std::size_t added = CreaseNormals::Apply(model, m_options.creaseDegrees);
    std::cout << "ModelViewer: normals with a crease angle of " << m_options.creaseDegrees << " degrees (" << added
              << " vertices split off): " << ElapsedMs(start) << "ms" << std::endl;
}

bool ModelViewer::show(Model model, std::size_t index)
{
    const SDL_Surface* screen = SDL_GetVideoSurface();
    const int width = screen ? screen->w : kWidth;
    const int height = screen ? screen->h : kHeight;
    // One model's buffers at a time.
    if (m_input)
        m_scene.reset();
    m_scene = makeScene(model, width, height);
    if (!m_scene)
        return false;
    m_unrefined = std::make_unique<Model>(std::move(model));
    m_current = index;
    const std::string caption = title(m_options.models[index]);
    SDL_WM_SetCaption(caption.c_str(), caption.c_str());
    if (m_input)
        m_input->setScene(*m_scene);
    else
        m_input = std::make_unique<ModelInput>(
            *m_scene, [](int w, int h) { Shell::ResizeWindow(w, h); }, grabPointer);
    return true;
}

std::unique_ptr<ModelScene> ModelViewer::makeScene(const Model& model, int width, int height) const
{
    auto scene = std::make_unique<ModelScene>(ResourceRoot::Path("shader"));
    scene->setColorMap(m_options.colorMap);
    scene->camera().SetUpAxis(m_options.up);
    scene->camera().SetStartView(m_options.azimuthDegrees, m_options.elevationDegrees, m_options.zoom);
    if (!scene->init(model, m_options.image, width, height)) {
        std::cerr << "Main: Error: Init failed!" << std::endl;
        return nullptr;
    }
    return scene;
}

int ModelViewer::writePicture(const Model& model)
{
    const int width = m_options.width;
    const int height = m_options.height;
    try {
        OffscreenFrame frame(width, height);
        frame.Bind();
        m_scene = makeScene(model, width, height);
        if (!m_scene)
            return 1;
        if (!m_scene->render(false, StopSignals::Requested))
            return StopSignals::Status();
        const std::vector<std::uint8_t> pixels = frame.ReadRgb();
        m_scene.reset();
        if (StopSignals::Requested())
            return StopSignals::Status();
        // Row by row it asks whether to stop, and removes what it wrote.
        StopSignals::Unforced(
            [&] { PictureFile::Write(m_options.output, width, height, pixels, StopSignals::Requested); });
    } catch (const std::runtime_error& e) {
        std::cerr << "ModelViewer: " << e.what() << std::endl;
        return 1;
    }
    std::cout << "ModelViewer: wrote " << m_options.output << " (" << width << "x" << height << ")" << std::endl;
    return 0;
}

void ModelViewer::step(int direction)
{
    const std::size_t count = m_options.models.size();
    Model model;
    std::size_t found = m_current;
    const std::size_t next = (m_current + count + std::size_t(direction)) % count;
    if (count < 2 || !loadFrom(next, direction, m_current, model, found)) {
        std::cout << "ModelViewer: no other model to show" << std::endl;
        return;
    }
    dropRefinement();
    if (!show(std::move(model), found))
        throw std::runtime_error("cannot show " + m_options.models[found]);
}

// Frames are drawn only when something changed, so a still view costs no
// CPU and what a screenshot shows is exactly what the user set. A frame of a
// large model that a request to quit or to step cuts short is not shown; it
// is drawn afresh when that request leaves the model on the screen. Steps
// asked for while a model loaded are made one after the other, each model
// shown, without waiting for more input in between.
int ModelViewer::loop(SDL_Joystick* joy)
{
    bool done = false;
    bool unfinished = false;
    while (!done && !StopSignals::Requested()) {
        if (m_input->takeRedraw() || unfinished) {
            unfinished = !m_scene->render(m_input->moving(), urgentInputWaits);
            if (!unfinished) {
                SDL_GL_SwapBuffers();
                startRefinement();
            }
        }
        if (unfinished || m_input->stepsWaiting())
            Shell::DrainEvents(*m_input, joy, done);
        else
            Shell::WaitEvents(*m_input, joy, done);
        finishRefinement();
        if (const int direction = done ? 0 : m_input->takeStep())
            step(direction);
    }
    dropRefinement();
    return 0;
}

// The model is on the screen as soon as it is uploaded; the work that makes
// later frames cheaper follows the first frame, on another thread, while
// the model answers input as it is.
void ModelViewer::startRefinement()
{
    if (!m_unrefined)
        return;
    const ModelScene::RefinementWork work = m_scene->refinementWork(std::move(*m_unrefined));
    m_unrefined.reset();
    if (!work)
        return;
    try {
        m_refiner = std::make_unique<RefinementThread>(work);
    } catch (const std::system_error&) {
        // No thread to spare: the work is done here, as input waits.
        const std::atomic<bool> never(false);
        m_scene->applyRefinement(work(never).value());
    }
}

void ModelViewer::finishRefinement()
{
    if (!m_refiner || !m_refiner->done())
        return;
    const std::unique_ptr<RefinementThread> refiner = std::move(m_refiner);
    try {
        m_scene->applyRefinement(refiner->take());
    } catch (const std::exception& e) {
        // The model is still shown, in its file's order and without preview.
        std::cerr << "ModelViewer: the drawing order and preview could not be made: " << e.what() << std::endl;
    }
}

void ModelViewer::dropRefinement() { m_refiner.reset(); }

Model ModelViewer::Load(const std::string& path, const ViewerOptions& options)
{
    std::cout << "ModelViewer: Loading " << path << std::endl;
    const Clock::time_point start = Clock::now();
    Model model = ModelFile::Read(path, options.colorBy);
    for (const std::string& warning : model.warnings)
        std::cerr << "ModelViewer: " << path << ": warning: " << warning << std::endl;
    if (!model.lines.empty())
        std::cerr << "ModelViewer: " << path << ": warning: " << model.LineCount() << " line segments are not drawn"
                  << std::endl;
    const long ms = ElapsedMs(start);
    std::cout << "ModelViewer: " << model.FormatName() << ", " << model.vertexCount << " vertices, "
              << model.TriangleCount() << " triangles" << kindOf(model) << ", attributes: " << model.AttributeList()
              << std::endl;
    std::cout << "ModelViewer: " << model.FileType() << " loading: " << ms << "ms" << std::endl;
    if (model.vertexCount == 0)
        throw std::runtime_error("The file holds no vertices to show");
    if (!options.colorBy.empty())
        colourBy(model, options);
    // The view then works in ordinary numbers, whatever the model's scale
    // or its distance from the origin.
    UnitFrame::Fit(model);
    return model;
}
