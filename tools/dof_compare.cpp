// Measures the demo's depth of field against the thin-lens reference at
// chosen moments of the timeline, with the pinhole frame as the baseline.
//   dof_compare <samples> <out folder> [--lens FOCAL,ZFOCUS,MAXCOC] <frame>...
// --lens sets the lens values of every frame named after it in place of the
// timeline's (so that settings the timeline never reaches can be measured);
// it may be given again, and "--lens timeline" goes back to the timeline's.
// Writes <out>/frame<N>_{reference,demo,pinhole,difference,band}.png, with
// the lens in the name where it is set (frame<N>_lens<F>_<Z>_<M>_...).
// Run in the folder that holds shader/ and data/ (build/run).
#include "DofComparison.h"
#include "DofSession.h"
#include "GlobalMatrices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

ViewMatrix viewm(4);
ProjMatrix projm(2);
Matrix norm(5);

namespace {

struct Moment {
    int frame;
    std::optional<DofRenderer::LensSetting> lens;
};

std::optional<DofRenderer::LensSetting> parseLens(const std::string& text)
{
    if (text == "timeline")
        return std::nullopt;
    DofRenderer::LensSetting lens{};
    char rest = 0;
    if (std::sscanf(text.c_str(), "%f,%f,%f%c", &lens.focalLen, &lens.Zfocus, &lens.maxCoC, &rest) != 3)
        throw std::invalid_argument("--lens takes FOCAL,ZFOCUS,MAXCOC or timeline, not \"" + text + "\"");
    return lens;
}

// Frames in timeline order, each with the lens named before it.
std::vector<Moment> parseMoments(int argc, char** argv)
{
    std::vector<Moment> moments;
    std::optional<DofRenderer::LensSetting> lens;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lens") {
            if (++i == argc)
                throw std::invalid_argument("--lens needs a value");
            lens = parseLens(argv[i]);
        } else {
            char* end = nullptr;
            const long frame = std::strtol(arg.c_str(), &end, 10);
            if (*end != '\0' || frame < 0)
                throw std::invalid_argument("not a frame number: \"" + arg + "\"");
            moments.push_back({int(frame), lens});
        }
    }
    std::stable_sort(moments.begin(), moments.end(),
                     [](const Moment& a, const Moment& b) { return a.frame < b.frame; });
    return moments;
}

std::string imagePrefix(const Moment& moment)
{
    std::string name = "frame" + std::to_string(moment.frame) + "_";
    if (moment.lens) {
        char lens[96];
        std::snprintf(lens, sizeof lens, "lens%g_%g_%g_", moment.lens->focalLen, moment.lens->Zfocus,
                      moment.lens->maxCoC);
        name += lens;
    }
    return name;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: dof_compare <samples> <out folder> [--lens FOCAL,ZFOCUS,MAXCOC] <frame>..." << std::endl;
        return 2;
    }
    const int samples = std::atoi(argv[1]);
    const std::filesystem::path out = argv[2];
    std::vector<Moment> moments;
    try {
        moments = parseMoments(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "dof_compare: " << e.what() << std::endl;
        return 2;
    }
    try {
        std::filesystem::create_directories(out);
        DofSession session;
        std::cout << samples << " aperture samples with pixel offsets, 1280 x 800 (* lens set by --lens)\n";
        DofComparison::printHeader(std::cout);
        for (const Moment& m : moments) {
            const DofComparison moment(session.renderer(), m.frame, samples, m.lens);
            moment.print(std::cout);
            std::cout.flush();
            moment.writeImages((out / imagePrefix(m)).string());
        }
    } catch (const std::exception& e) {
        std::cerr << "dof_compare: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
