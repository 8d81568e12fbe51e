// Frame cost of dofdemo: the real scene and both programs in the demo's own
// window (1280 x 800, 4x multisample), running the demo timeline without
// pacing. glFinish after each pass separates the scene pass, the
// depth-of-field pass and the buffer swap.
//   dof_frame_bench [frames (400)] [first frame (0)]
// Run in the folder that holds shader/ and data/ (build/run), on an X
// display (Xvfb).
#include <GL/glew.h>

#include "FrameSamples.h"
#include "GlobalMatrices.h"
#include "Scene.h"
#include "Shell.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
// The scene's constructor writes to std::cout during static initialisation.
#include <iostream>
#include <vector>

ViewMatrix viewm(4);
ProjMatrix projm(2);
Matrix norm(5);
Scene scene;

namespace {

using Samples = FrameSamples;

const WindowSpec kWindow = {1280, 800, true, 4};
const double kFramePeriodMs = 1000.0 / 60.0;
// Program compilation and first uploads.
const int kWarmUpFrames = 3;

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 400;
    const int first = argc > 2 ? std::atoi(argv[2]) : 0;
    if (!Shell::InitVideo() || !Shell::OpenWindow(kWindow))
        return 1;
    scene.prepare();
    scene.setScreen(kWindow.width, kWindow.height);
    if (!scene.init())
        return 1;

    Samples whole{"frame", {}}, scenePass{"scene pass", {}}, dofPass{"dof pass", {}}, swap{"swap", {}};
    for (int n = 0; n < first + frames; ++n) {
        const Clock::time_point start = Clock::now();
        scene.prepare(float((n + 1) * kFramePeriodMs / 100000.0));
        scene.advanceFrame();
        const bool measured = n >= std::max(first, kWarmUpFrames);
        if (n < first) {
            continue;
        }
        scene.drawScenePass();
        glFinish();
        const double sceneMs = msSince(start);
        const Clock::time_point dofStart = Clock::now();
        scene.drawDepthOfFieldPass();
        glFinish();
        const double dofMs = msSince(dofStart);
        const Clock::time_point swapStart = Clock::now();
        SDL_GL_SwapBuffers();
        glFinish();
        const double swapMs = msSince(swapStart);
        if (!measured)
            continue;
        scenePass.ms.push_back(sceneMs);
        dofPass.ms.push_back(dofMs);
        swap.ms.push_back(swapMs);
        whole.ms.push_back(msSince(start));
    }
    std::printf("%zu frames of the timeline from frame %d, 1280 x 800\n", whole.ms.size(), std::max(first, kWarmUpFrames));
    for (const Samples* s : {&whole, &scenePass, &dofPass, &swap})
        s->print();
    SDL_Quit();
    return 0;
}
