// PLY loading throughput (MB/s, vertices/s) and peak memory, of the mesh
// reader and of the general reader in each format, the same of the OBJ
// reader on the same grids written as OBJ text, and tangent throughput
// (triangles/s), on grid meshes written by gen_ply (and make_obj). The files
// are generated on first use into the build tree, next to this executable.
#include "Mesh.h"
#include "ObjReader.h"
#include "PlyReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Swallows the reader's count lines while measuring.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

class QuietCout {
public:
    QuietCout() : m_saved(std::cout.rdbuf(&m_null)) {}
    ~QuietCout() { std::cout.rdbuf(m_saved); }

private:
    NullBuffer m_null;
    std::streambuf* m_saved;
};

const char* const kFormats[] = {"ascii", "binary_little_endian", "binary_big_endian"};

std::string GridFile(std::int64_t vertices, std::int64_t properties, const std::string& format = "ascii")
{
    const fs::path folder = fs::path(CORVALE_BENCH_DATA);
    fs::create_directories(folder);
    const std::string suffix = format == "ascii" ? "" : "_" + format;
    const fs::path file =
        folder / ("grid_" + std::to_string(vertices) + "_" + std::to_string(properties) + suffix + ".ply");
    if (!fs::exists(file)) {
        const std::string command = std::string(CORVALE_GEN_PLY) + " " + std::to_string(vertices) + " "
                                    + std::to_string(properties) + " " + file.string() + ".tmp " + format;
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("gen_ply failed: " + command);
        fs::rename(file.string() + ".tmp", file);
    }
    return file.string();
}

// The grid of GridFile(vertices, 8) as OBJ text: v, vt, vn and triangles
// whose corners name all three by the same index.
std::string ObjGridFile(std::int64_t vertices)
{
    const std::string ply = GridFile(vertices, 8);
    const std::string obj = ply.substr(0, ply.size() - 4) + ".obj";
    if (!fs::exists(obj)) {
        const std::string command = std::string(CORVALE_MAKE_OBJ) + " from_ply " + ply + " " + obj + ".tmp";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("make_obj failed: " + command);
        fs::rename(obj + ".tmp", obj);
    }
    return obj;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::int64_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field + ":") {
            std::int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// Keeps large blocks out of the heap, so that freeing them returns them to
// the system and resident sizes before and after a load can be compared.
const bool kFixedMmapThreshold = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;

// Makes VmHWM start again from the current resident size.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <typename T>
std::int64_t Bytes(const std::vector<T>& array)
{
    return static_cast<std::int64_t>(array.size() * sizeof(T));
}

std::int64_t ArrayBytes(const Model& model)
{
    return Bytes(model.positions) + Bytes(model.normals) + Bytes(model.texCoords) + Bytes(model.colors)
           + Bytes(model.triangles);
}

std::int64_t ArrayBytes(const Mesh& mesh)
{
    std::int64_t bytes = 0;
    for (const std::vector<float>* array : {mesh.Vertices(), mesh.Normals(), mesh.TexCoords()})
        if (array)
            bytes += static_cast<std::int64_t>(array->size() * sizeof(float));
    if (mesh.Indices())
        bytes += static_cast<std::int64_t>(mesh.Indices()->size() * sizeof(std::uint32_t));
    return bytes;
}

// One load outside the timed loop: how far the resident size rises above
// what it was before, against what the result and the file take. load()
// returns the bytes of the arrays it read while they are still held.
template <typename Load>
void MeasurePeak(benchmark::State& state, std::int64_t fileBytes, Load load)
{
    ResetPeak();
    const std::int64_t before = StatusBytes("VmRSS");
    const double arrays = double(load());
    const double peak = double(StatusBytes("VmHWM") - before);
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["arrays_MB"] = arrays / 1e6;
    state.counters["file_MB"] = double(fileBytes) / 1e6;
    state.counters["peak/(arrays+file)"] = peak / (arrays + double(fileBytes));
    state.counters["peak-arrays_MB"] = (peak - arrays) / 1e6;
    state.counters["fixed_mmap_threshold"] = kFixedMmapThreshold;
}

void BM_LoadPly(benchmark::State& state)
{
    const std::string path = GridFile(state.range(0), state.range(1));
    const auto fileBytes = static_cast<std::int64_t>(fs::file_size(path));
    QuietCout quiet;
    MeasurePeak(state, fileBytes, [&] {
        Mesh mesh;
        mesh.LoadPLY(path.c_str());
        return ArrayBytes(mesh);
    });
    std::uint64_t vertices = 0;
    for (auto _ : state) {
        Mesh mesh;
        mesh.LoadPLY(path.c_str());
        vertices = mesh.NumVertices();
        benchmark::DoNotOptimize(mesh.Vertices()->data());
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["vertices/s"] =
        benchmark::Counter(double(vertices) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadPly)
    ->ArgNames({"vertices", "P"})
    ->ArgsProduct({{100000, 1000000}, {3, 6, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The general reader on the same grid in each format (the argument indexes
// kFormats); the targets: ASCII at least as fast as BM_LoadPly on the same
// content, binary 1 GB/s, peak memory the arrays and one read block.
void BM_PlyReader(benchmark::State& state)
{
    const std::string format = kFormats[state.range(2)];
    const std::string path = GridFile(state.range(0), state.range(1), format);
    const auto fileBytes = static_cast<std::int64_t>(fs::file_size(path));
    state.SetLabel(format);
    MeasurePeak(state, fileBytes, [&] { return ArrayBytes(PlyReader::Read(path)); });
    std::size_t vertices = 0;
    for (auto _ : state) {
        const Model model = PlyReader::Read(path);
        vertices = model.vertexCount;
        benchmark::DoNotOptimize(model.positions.data());
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["vertices/s"] =
        benchmark::Counter(double(vertices) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlyReader)
    ->ArgNames({"vertices", "P", "format"})
    ->ArgsProduct({{1000000}, {3, 8}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The processor time that run() takes, in seconds.
template <typename Run>
double ProcessSeconds(Run run)
{
    const auto now = [] {
        timespec time;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return double(time.tv_sec) + 1e-9 * double(time.tv_nsec);
    };
    const double start = now();
    run();
    return now() - start;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// The general reader against the mesh reader on the same ASCII grid, read
// in turn in one run (the order swapped every pair): the processor time
// of each and the ratio general/mesh, medians over the pairs. The target:
// a ratio of at most 1.1.
void BM_AsciiPlyReaderAgainstMesh(benchmark::State& state)
{
    const std::string path = GridFile(state.range(0), state.range(1));
    QuietCout quiet;
    std::vector<double> general, mesh, ratios;
    for (auto _ : state) {
        Model model;
        Mesh meshModel;
        const auto readGeneral = [&] { model = PlyReader::Read(path); };
        const auto readMesh = [&] { meshModel.LoadPLY(path.c_str()); };
        const bool meshFirst = general.size() % 2 == 1;
        const double meshBefore = meshFirst ? ProcessSeconds(readMesh) : 0.0;
        general.push_back(ProcessSeconds(readGeneral));
        mesh.push_back(meshFirst ? meshBefore : ProcessSeconds(readMesh));
        ratios.push_back(general.back() / mesh.back());
        benchmark::DoNotOptimize(model.positions.data());
        benchmark::DoNotOptimize(meshModel.Vertices()->data());
        state.SetIterationTime(general.back() + mesh.back());
    }
    state.counters["general_ms"] = 1e3 * Median(general);
    state.counters["mesh_ms"] = 1e3 * Median(mesh);
    state.counters["general/mesh"] = Median(ratios);
}
BENCHMARK(BM_AsciiPlyReaderAgainstMesh)
    ->ArgNames({"vertices", "P"})
    ->Args({1000000, 8})
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A header of one vertex element with many properties: the check for a
// repeated name must stay linear in their number.
void BM_PlyReaderWideHeader(benchmark::State& state)
{
    std::string text = "ply\nformat binary_little_endian 1.0\nelement vertex 0\n";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "property float p" + std::to_string(i) + "\n";
    text += "property float x\nproperty float y\nproperty float z\nend_header\n";
    for (auto _ : state) {
        std::istringstream file(text);
        benchmark::DoNotOptimize(PlyReader::Read(file).vertexCount);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_PlyReaderWideHeader)->Arg(1000)->Arg(45000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ASCII and binary little-endian grid of about 1M triangles, for the
// OBJ reader's figures below.
BENCHMARK(BM_PlyReader)
    ->ArgNames({"vertices", "P", "format"})
    ->Args({500000, 8, 0})
    ->Args({500000, 8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The OBJ reader (reading the statements and welding the corners) on the same
// grid as OBJ text: positions, texture coordinates and normals.
void BM_ObjReader(benchmark::State& state)
{
    const std::string path = ObjGridFile(state.range(0));
    const auto fileBytes = static_cast<std::int64_t>(fs::file_size(path));
    MeasurePeak(state, fileBytes, [&] { return ArrayBytes(ObjReader::Read(path)); });
    std::size_t triangles = 0;
    for (auto _ : state) {
        const Model model = ObjReader::Read(path);
        triangles = model.TriangleCount();
        benchmark::DoNotOptimize(model.positions.data());
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["triangles"] = double(triangles);
    state.counters["triangles/s"] =
        benchmark::Counter(double(triangles) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ObjReader)->ArgNames({"vertices"})->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A binary file of quads (2M triangles), whose faces each leave the
// triangle fast path: the reader must stay as fast as on triangles.
void BM_PlyReaderQuads(benchmark::State& state)
{
    const std::int64_t quads = state.range(0);
    std::string text = "ply\nformat binary_little_endian 1.0\nelement vertex 4\nproperty float x\n"
                       "property float y\nproperty float z\nelement face "
                       + std::to_string(quads) + "\nproperty list uchar int vertex_indices\nend_header\n";
    text.append(4 * 3 * sizeof(float), '\0');
    const char quad[] = {4, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    for (std::int64_t i = 0; i < quads; ++i)
        text.append(quad, sizeof quad);
    std::size_t triangles = 0;
    for (auto _ : state) {
        std::istringstream file(text);
        triangles = PlyReader::Read(file).TriangleCount();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_PlyReaderQuads)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

using Implementation = void (Mesh::*)();

void RunTangents(benchmark::State& state, Implementation run)
{
    Mesh mesh;
    {
        QuietCout quiet;
        mesh.LoadPLY(GridFile(1000000, 8).c_str());
    }
    mesh.CreateTangents();
    for (auto _ : state) {
        (mesh.*run)();
        benchmark::DoNotOptimize(mesh.Tangents()->data());
    }
    state.counters["triangles/s"] =
        benchmark::Counter(double(mesh.NumTriangles()) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ClassTangents(benchmark::State& state) { RunTangents(state, &Mesh::ClassTangents); }
void BM_CalcTangents(benchmark::State& state) { RunTangents(state, &Mesh::CalcTangents); }
BENCHMARK(BM_ClassTangents)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CalcTangents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
