#ifndef CORVALE_MESHVIEW_VIEWER_MODELVIEWER_H
#define CORVALE_MESHVIEW_VIEWER_MODELVIEWER_H

#include "ModelScene.h"
#include "ViewerOptions.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

class ModelInput;
class RefinementThread;

// meshview [OPTIONS] MODEL [MODEL...] [IMAGE]: reads the first model that
// can be read before any window opens, so that when none can, the program
// ends with their messages and status 1 and leaves no window behind; then
// shows it until the user quits, stepping to the next or previous model
// that can be read on the arrow keys. With --output it draws the model once
// off screen into a PNG file instead and ends.
class ModelViewer {
public:
    // argv[1...]: the command line (ViewerOptions). Returns the exit
    // status: 0 after a normal quit or the help, 1 on any failure, 128 plus
    // the signal's number after SIGINT or SIGTERM (StopSignals).
    static int Run(int argc, char* argv[]);

    // Reads the model, logs the file, its format, counts, attributes and the
    // loading time, colours it by the options' property (logging the
    // property and the range), and moves it into a unit-sized frame around
    // its centre. Throws std::runtime_error when it cannot be read, lacks
    // the property or has no finite extent.
    static Model Load(const std::string& path, const ViewerOptions& options = ViewerOptions());

private:
    explicit ModelViewer(ViewerOptions options);
    ~ModelViewer();

    // Reads models from index on, stepping by step (+1 or -1, wrapping
    // round), until one can be read or stop is reached; reports each one
    // that cannot. True with the model and its index.
    bool loadFrom(std::size_t index, int step, std::size_t stop, Model& model, std::size_t& found);
    // Normals where the model has none; logs the time.
    void prepare(Model& model) const;
    // A scene for the model in the window as it is now; false when its
    // program cannot be built.
    bool show(Model model, std::size_t index);
    // A scene framing the model for a viewport of this size, at the start
    // view of the options; null, after a log line, when its program cannot
    // be built.
    std::unique_ptr<ModelScene> makeScene(const Model& model, int width, int height) const;
    // One frame of the model into the options' output file; the exit status.
    int writePicture(const Model& model);
    void step(int direction);
    // After the first frame of a model: starts refining it (ModelScene::
    // refinementWork) on another thread, which wakes the event loop when it
    // is done.
    void startRefinement();
    // Uploads the refinement once it is done; reports one that failed,
    // and the model stays shown as it is.
    void finishRefinement();
    // Drops a refinement under way without waiting for it: its model is no
    // longer shown, or the program ends.
    void dropRefinement();
    int loop(SDL_Joystick* joy);

    ViewerOptions m_options;
    std::size_t m_current = 0;
    std::unique_ptr<ModelScene> m_scene;
    std::unique_ptr<ModelInput> m_input;
    // The shown model until its refinement starts (ModelScene::refine).
    std::unique_ptr<Model> m_unrefined;
    std::unique_ptr<RefinementThread> m_refiner;
};

#endif
