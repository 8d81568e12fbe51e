// Frame cost of dofdemo: the real scene and both programs in the demo's own
// window (1280 x 800, 4x multisample), running the demo timeline without
// pacing. glFinish after each pass separates the scene pass, the
// depth-of-field pass and the buffer swap. Each demo frame is paired with a
// floor frame of the same structure (FloorFrame), drawn just before it, so
// that both see the same load on the machine; the ratios of the medians are
// the figures to compare between runs.
//   dof_frame_bench [frames (400)] [first frame (0)]
// Run in the folder that holds shader/ and data/ (build/run), on an X
// display (Xvfb).
#include <GL/glew.h>

#include "FloorFrame.h"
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

using Clock = std::chrono::steady_clock;

const WindowSpec kWindow = {1280, 800, true, 4};
const double kFramePeriodMs = 1000.0 / 60.0;
// Program compilation and first uploads.
const int kWarmUpFrames = 3;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Samples {
    std::vector<double> ms;

    double quantile(double q) const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::size_t(q * double(sorted.size() - 1) + 0.5)];
    }
};

// Whole frame and its three parts, each ended by glFinish.
struct FrameSamples {
    Samples whole, targetPass, windowPass, swap;

    template <class TargetPass, class WindowPass>
    void measure(TargetPass drawTarget, WindowPass drawWindow, bool keep)
    {
        const Clock::time_point start = Clock::now();
        drawTarget();
        glFinish();
        const double targetMs = msSince(start);
        const Clock::time_point windowStart = Clock::now();
        drawWindow();
        glFinish();
        const double windowMs = msSince(windowStart);
        const Clock::time_point swapStart = Clock::now();
        SDL_GL_SwapBuffers();
        glFinish();
        const double swapMs = msSince(swapStart);
        if (!keep)
            return;
        targetPass.ms.push_back(targetMs);
        windowPass.ms.push_back(windowMs);
        swap.ms.push_back(swapMs);
        whole.ms.push_back(msSince(start));
    }
};

void printRow(const char* name, const Samples& demo, const Samples& floor)
{
    const double demoMedian = demo.quantile(0.5);
    const double floorMedian = floor.quantile(0.5);
    std::printf("%-10s %8.2f ms %8.2f ms %8.2f ms %7.2f ms %6.2fx\n", name, demoMedian, demo.quantile(0.9),
                floorMedian, demoMedian - floorMedian, demoMedian / floorMedian);
}

void printTable(const FrameSamples& demo, const FrameSamples& floor)
{
    std::printf("%-10s %11s %11s %11s %10s %7s\n", "", "demo med", "demo p90", "floor med", "above", "ratio");
    printRow("frame", demo.whole, floor.whole);
    printRow("pass 1", demo.targetPass, floor.targetPass);
    printRow("pass 2", demo.windowPass, floor.windowPass);
    printRow("swap", demo.swap, floor.swap);
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 400;
    const int first = argc > 2 ? std::atoi(argv[2]) : 0;
    if (!Shell::InitVideo() || !Shell::OpenWindow(kWindow))
        return 1;
    scene.prepare();
    scene.setScreen(kWindow.width, kWindow.height);
    FloorFrame floorFrame;
    if (!scene.init() || !floorFrame.init(kWindow.width, kWindow.height))
        return 1;

    FrameSamples demo, floor;
    for (int n = 0; n < first + frames; ++n) {
        scene.prepare(float((n + 1) * kFramePeriodMs / 100000.0));
        scene.advanceFrame();
        if (n < first)
            continue;
        const bool keep = n >= std::max(first, kWarmUpFrames);
        floor.measure([&] { floorFrame.drawTargetPass(); }, [&] { floorFrame.drawWindowPass(); }, keep);
        demo.measure([] { scene.drawScenePass(); }, [] { scene.drawDepthOfFieldPass(); }, keep);
    }
    std::printf("%zu frames of the timeline from frame %d, 1280 x 800; pass 1: scene, pass 2: depth of field\n",
                demo.whole.ms.size(), std::max(first, kWarmUpFrames));
    printTable(demo, floor);
    floorFrame.release();
    SDL_Quit();
    return 0;
}
