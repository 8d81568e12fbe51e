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
#include "FrameSamples.h"
#include "GlobalMatrices.h"
#include "Scene.h"
#include "Shell.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// Processor time of every thread of the process (the renderer's workers
// too): less moved by other work on the machine than the wall clock.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

enum Part { kWhole, kTargetPass, kWindowPass, kSwap, kParts };
const char* const kPartNames[kParts] = {"frame", "pass 1", "pass 2", "swap"};

// Wall and processor time of the whole frame and of its three parts, each
// ended by glFinish.
struct PartSamples {
    Samples wall[kParts], cpu[kParts];

    template <class TargetPass, class WindowPass>
    void measure(TargetPass drawTarget, WindowPass drawWindow, bool keep)
    {
        double wallMs[kParts], cpuMs[kParts];
        const Clock::time_point start = Clock::now();
        const double startCpu = processCpuMs();
        time(drawTarget, wallMs[kTargetPass], cpuMs[kTargetPass]);
        time(drawWindow, wallMs[kWindowPass], cpuMs[kWindowPass]);
        time([] { SDL_GL_SwapBuffers(); }, wallMs[kSwap], cpuMs[kSwap]);
        wallMs[kWhole] = msSince(start);
        cpuMs[kWhole] = processCpuMs() - startCpu;
        for (int part = 0; keep && part < kParts; ++part) {
            wall[part].ms.push_back(wallMs[part]);
            cpu[part].ms.push_back(cpuMs[part]);
        }
    }

    template <class Work>
    static void time(Work work, double& wallMs, double& cpuMs)
    {
        const Clock::time_point start = Clock::now();
        const double startCpu = processCpuMs();
        work();
        glFinish();
        wallMs = msSince(start);
        cpuMs = processCpuMs() - startCpu;
    }
};

void printRow(const char* name, const Samples& demo, const Samples& floor)
{
    const double demoMedian = demo.quantile(0.5);
    const double floorMedian = floor.quantile(0.5);
    std::printf("%-10s %8.2f ms %8.2f ms %8.2f ms %7.2f ms %6.2fx\n", name, demoMedian, demo.quantile(0.9), floorMedian,
                demoMedian - floorMedian, demoMedian / floorMedian);
}

void printTable(const char* clock, const Samples (&demo)[kParts], const Samples (&floor)[kParts])
{
    std::printf("%-10s %11s %11s %11s %10s %7s\n", clock, "demo med", "demo p90", "floor med", "above", "ratio");
    for (int part = 0; part < kParts; ++part)
        printRow(kPartNames[part], demo[part], floor[part]);
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 400;
    const int first = argc > 2 ? std::atoi(argv[2]) : 0;
    // The first frames compile and upload; at least one must be left to time.
    if (first < 0 || first + frames <= std::max(first, kWarmUpFrames)) {
        std::fprintf(stderr,
                     "dof_frame_bench: %d frames from frame %d leave none to measure after the %d warm-up frames\n",
                     frames, first, kWarmUpFrames);
        return 2;
    }
    if (!Shell::InitVideo() || !Shell::OpenWindow(kWindow))
        return 1;
    scene.prepare();
    scene.setScreen(kWindow.width, kWindow.height);
    FloorFrame floorFrame;
    if (!scene.init() || !floorFrame.init(kWindow.width, kWindow.height))
        return 1;

    PartSamples demo, floor;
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
                demo.wall[kWhole].ms.size(), std::max(first, kWarmUpFrames));
    printTable("wall", demo.wall, floor.wall);
    printTable("processor", demo.cpu, floor.cpu);
    floorFrame.release();
    SDL_Quit();
    return 0;
}
