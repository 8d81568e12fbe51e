// Reading one grid of about 1M triangles (gen_ply, 502,000 vertices,
// positions only) through ModelFile in each format: binary and ASCII STL,
// whose corners are welded back into vertices, against binary and ASCII
// PLY, which name their vertices. MB/s of the file and triangles/s. The
// files are written on first use into the build tree (about 300 MB).
#include "ModelFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

const char* const kFormats[] = {"stl_binary", "stl_ascii", "binary_little_endian", "ascii"};
const char* const kGridVertices = "502000";

std::string GridIn(const std::string& format)
{
    const bool stl = format.compare(0, 4, "stl_") == 0;
    const std::filesystem::path file =
        std::filesystem::path(CORVALE_BENCH_DATA) / ("grid_1m_triangles_" + format + (stl ? ".stl" : ".ply"));
    if (std::filesystem::exists(file))
        return file.string();
    std::filesystem::create_directories(file.parent_path());
    const std::string partial = file.string() + ".partial";
    const std::string command = std::string(CORVALE_GEN_PLY) + " " + kGridVertices + " 3 " + partial + " " + format;
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("Writing the grid failed: " + command);
    std::filesystem::rename(partial, file);
    return file.string();
}

void BM_ModelFileRead(benchmark::State& state)
{
    const std::string format = kFormats[state.range(0)];
    const std::string path = GridIn(format);
    state.SetLabel(format);
    std::size_t triangles = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        const Model model = ModelFile::Read(path);
        triangles = model.TriangleCount();
        vertices = model.vertexCount;
        benchmark::DoNotOptimize(model.positions.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["vertices"] = double(vertices);
    state.counters["triangles/s"] =
        benchmark::Counter(double(triangles) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelFileRead)->ArgName("format")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
