// Loads model files (PLY, STL) through ModelFile and prints one line per file:
//   FILE: FORMAT, V vertices, T triangles, attributes: LIST, bbox (x0 y0 z0)-(x1 y1 z1), N ms, M MB/s
// or, for a file it cannot read, "FILE: message" on standard error. The
// status is 1 when any file failed.
//   plyinfo FILE...
#include "ModelFile.h"
#include "OutOfMemory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// The smallest box around every position that is a number; all zeros for
// a file without one.
std::string BoundingBox(const Model& model)
{
    double low[3], high[3];
    std::fill(low, low + 3, std::numeric_limits<double>::infinity());
    std::fill(high, high + 3, -std::numeric_limits<double>::infinity());
    // Vertex by vertex, so that each axis's bounds stay in registers.
    for (std::size_t i = 0; i + 3 <= model.positions.size(); i += 3) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double value = model.Coordinate(i + axis);
            if (std::isnan(value))
                continue;
            low[axis] = std::min(low[axis], value);
            high[axis] = std::max(high[axis], value);
        }
    }
    for (int axis = 0; axis < 3; ++axis)
        if (low[axis] > high[axis])
            low[axis] = high[axis] = 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "(%g %g %g)-(%g %g %g)", low[0], low[1], low[2], high[0], high[1], high[2]);
    return text;
}

bool Fail(const std::string& path, const char* message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", path.c_str(), message);
    return false;
}

bool Report(const std::string& path)
{
    try {
        const auto start = std::chrono::steady_clock::now();
        const Model model = ModelFile::Read(path);
        for (const std::string& warning : model.warnings)
            std::fprintf(stderr, "%s: warning: %s\n", path.c_str(), warning.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::error_code error;
        const auto bytes = std::filesystem::file_size(path, error);
        const double megabytesPerSecond = error || seconds <= 0.0 ? 0.0 : double(bytes) / 1e6 / seconds;
        const std::string lines =
            model.lines.empty() ? "" : ", " + std::to_string(model.LineCount()) + " line segments";
        std::printf("%s: %s, %zu vertices, %zu triangles%s, attributes: %s, bbox %s, %.1f ms, %.0f MB/s\n",
                    path.c_str(), model.FormatName(), model.vertexCount, model.TriangleCount(), lines.c_str(),
                    model.AttributeList().c_str(), BoundingBox(model).c_str(), seconds * 1e3, megabytesPerSecond);
        return true;
    } catch (const std::runtime_error& e) {
        return Fail(path, e.what());
    } catch (const std::bad_alloc&) {
        return Fail(path, OutOfMemory::kWhileReading);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: plyinfo FILE...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i)
        ok = Report(argv[i]) && ok;
    return ok ? 0 : 1;
}
