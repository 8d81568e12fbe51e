// Measures the demo's depth of field against the thin-lens reference at
// chosen moments of the timeline, with the pinhole frame as the baseline.
//   dof_compare <samples> <out folder> <frame>...
// Writes <out>/frame<N>_{reference,demo,pinhole,difference,band}.png.
// Run in the folder that holds shader/ and data/ (build/run).
#include "DofComparison.h"
#include "DofSession.h"
#include "GlobalMatrices.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

ViewMatrix viewm(4);
ProjMatrix projm(2);
Matrix norm(5);

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: dof_compare <samples> <out folder> <frame>..." << std::endl;
        return 2;
    }
    const int samples = std::atoi(argv[1]);
    const std::filesystem::path out = argv[2];
    std::vector<int> frames;
    for (int i = 3; i < argc; ++i)
        frames.push_back(std::atoi(argv[i]));
    std::sort(frames.begin(), frames.end());
    try {
        std::filesystem::create_directories(out);
        DofSession session;
        std::cout << samples << " aperture samples, 1280 x 800\n";
        DofComparison::printHeader(std::cout);
        for (int frame : frames) {
            const DofComparison moment(session.renderer(), frame, samples);
            moment.print(std::cout);
            std::cout.flush();
            moment.writeImages((out / ("frame" + std::to_string(frame) + "_")).string());
        }
    } catch (const std::exception& e) {
        std::cerr << "dof_compare: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
