// Any bytes as an STL file through StlReader, once from a stream that can
// seek and once as from a pipe: each must either throw its runtime_error or
// return a model whose triangles name only vertices it has, whose
// positions are finite and all different (welded). Where both read the
// bytes as the same format, they must give the same arrays.
#include "ReplayStreamBuffer.h"
#include "StlReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

bool Consistent(const Model& model)
{
    const std::size_t n = model.vertexCount;
    if (model.positions.size() != 3 * n || model.triangles.size() % 3 != 0 || model.HasNormals() || model.HasTexCoords()
        || model.HasColors())
        return false;
    for (std::uint32_t index : model.triangles)
        if (index >= n)
            return false;
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> distinct;
    for (std::size_t v = 0; v < n; ++v) {
        std::uint32_t bits[3];
        std::memcpy(bits, &model.positions[3 * v], sizeof bits);
        for (float value : {model.positions[3 * v], model.positions[3 * v + 1], model.positions[3 * v + 2]})
            if (!std::isfinite(value))
                return false;
        distinct.emplace(bits[0], bits[1], bits[2]);
    }
    return distinct.size() == n;
}

// The model, or nothing for a runtime_error; aborts on an inconsistent one.
bool Read(std::istream& file, Model& model)
{
    try {
        model = StlReader::Read(file);
    } catch (const std::runtime_error&) {
        return false;
    }
    if (!Consistent(model))
        std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream file(bytes);
    std::stringbuf nothingMore;
    ReplayStreamBuffer pipe(bytes, nothingMore);
    std::istream pipeStream(&pipe);
    Model fromFile;
    Model fromPipe;
    const bool fileRead = Read(file, fromFile);
    const bool pipeRead = Read(pipeStream, fromPipe);
    if (fileRead && pipeRead && fromFile.format == fromPipe.format
        && (fromFile.positions != fromPipe.positions || fromFile.triangles != fromPipe.triangles))
        std::abort();
    return 0;
}
