// Frame cost of the model viewer: one PLY model in the viewer's own 800 x 600
// window, turned a little every frame as a left drag would turn it, without
// waiting for input: the full frame; the same frame with every triangle
// culled once the vertex stage has made it, which is what the full frame
// costs before any triangle is set up or rasterised; then, for a mesh large
// enough to have one, the simplified copy drawn while dragging. glFinish
// separates drawing from the buffer swap. Before that, the time from
// reading the file to the first finished frame, without opening the window,
// and the time that the scene's refinement takes after it.
//   model_frame_bench MODEL.ply [frames (200)]
// Run in the folder that holds shader/ and the bundle texture (build/run),
// on an X display (Xvfb).
#include "FrameSamples.h"
#include "ModelScene.h"
#include "ModelViewer.h"
#include "Model.h"
#include "ResourceRoot.h"
#include "Shell.h"

#include <SDL.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>

namespace {

const int kWidth = 800;
const int kHeight = 600;
// Program compilation and first uploads.
const int kWarmUpFrames = 3;
// Pixels of horizontal drag per frame.
const float kTurnPerFrame = 2.0f;

// Processor time of the whole process, all threads (the GL driver's too):
// unlike the wall clock it barely grows when other work shares the machine.
double processCpuMs() { return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC; }

enum class Mode { Still, Culled, Moving };

// By Mode.
const char* const kModeNames[] = {"still (every triangle)", "every triangle culled after the vertex stage",
                                  "while dragging (simplified copy)"};

void measure(ModelScene& scene, int frames, Mode mode)
{
    if (mode == Mode::Culled) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT_AND_BACK);
    }
    FrameSamples whole{"frame", {}}, draw{"draw", {}}, swap{"swap", {}};
    double cpuStart = 0.0;
    for (int n = 0; n < kWarmUpFrames + frames; ++n) {
        if (n == kWarmUpFrames)
            cpuStart = processCpuMs();
        const Clock::time_point start = Clock::now();
        scene.camera().Orbit(kTurnPerFrame, 0.0f);
        scene.render(mode == Mode::Moving);
        glFinish();
        const double drawMs = msSince(start);
        const Clock::time_point swapStart = Clock::now();
        SDL_GL_SwapBuffers();
        glFinish();
        if (n < kWarmUpFrames)
            continue;
        swap.ms.push_back(msSince(swapStart));
        draw.ms.push_back(drawMs);
        whole.ms.push_back(msSince(start));
    }
    glDisable(GL_CULL_FACE);
    std::printf("%zu frames, %d x %d, %s\n", whole.ms.size(), kWidth, kHeight, kModeNames[int(mode)]);
    for (const FrameSamples* s : {&whole, &draw, &swap})
        s->print();
    std::printf("processor time per frame, all threads: %.2f ms\n", (processCpuMs() - cpuStart) / double(frames));
}

int run(const char* path, int frames)
{
    // The window opens first, so that its cost stays out of the load time.
    if (!Shell::InitVideo() || !Shell::OpenWindow(WindowSpec{kWidth, kHeight, false, 0}))
        return 1;
    const Clock::time_point loadStart = Clock::now();
    const double loadCpuStart = processCpuMs();
    const Model model = ModelViewer::Load(path);
    {
        ModelScene scene(ResourceRoot::Path("shader"));
        if (!scene.init(model, "", kWidth, kHeight))
            return 1;
        scene.render(false);
        glFinish();
        std::printf("load to first frame: %.0f ms, processor time %.0f ms\n", msSince(loadStart),
                    processCpuMs() - loadCpuStart);
        const Clock::time_point refineStart = Clock::now();
        const double refineCpuStart = processCpuMs();
        scene.refine(model);
        std::printf("refinement after the first frame: %.0f ms, processor time %.0f ms\n", msSince(refineStart),
                    processCpuMs() - refineCpuStart);
        measure(scene, frames, Mode::Still);
        measure(scene, frames, Mode::Culled);
        if (scene.previewTriangles() * 3 < model.triangles.size())
            measure(scene, frames, Mode::Moving);
    }
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: model_frame_bench MODEL.ply [frames]\n");
        return 2;
    }
    try {
        return run(argv[1], argc > 2 ? std::atoi(argv[2]) : 200);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "model_frame_bench: %s: %s\n", argv[1], e.what());
        return 1;
    }
}
