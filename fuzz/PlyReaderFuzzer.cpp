// Any bytes as a PLY file of any format through PlyReader: it must either
// throw its runtime_error or return a model whose arrays fit together and
// whose triangles name only vertices it has.
#include "PlyReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

bool Fits(const std::vector<float>& array, std::size_t perVertex, std::size_t vertices)
{
    return array.empty() || array.size() == perVertex * vertices;
}

bool Consistent(const Model& model)
{
    const std::size_t n = model.vertexCount;
    if (model.positions.size() != 3 * n || !Fits(model.normals, 3, n) || !Fits(model.texCoords, 2, n)
        || !Fits(model.colors, 4, n) || model.triangles.size() % 3 != 0)
        return false;
    for (std::uint32_t index : model.triangles)
        if (index >= n)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    try {
        if (!Consistent(PlyReader::Read(file)))
            std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
