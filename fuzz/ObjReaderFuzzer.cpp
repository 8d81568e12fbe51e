// Any bytes as an OBJ file through ObjReader: it must either throw its
// runtime_error or return a model whose arrays fit together, whose triangles
// and line segments name only vertices it has and whose material groups
// cover the triangles in order. What follows a line "#mtl" is written beside the OBJ file as
// m.mtl, so that "mtllib m.mtl" reaches the material parser as well.
#include "ObjReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

bool Fits(const std::vector<float>& array, std::size_t perVertex, std::size_t vertices)
{
    return array.empty() || array.size() == perVertex * vertices;
}

bool GroupsCoverTheTriangles(const Model& model)
{
    std::size_t next = 0;
    for (const MaterialGroup& group : model.groups) {
        if (group.firstTriangle != next || group.triangleCount == 0)
            return false;
        next += group.triangleCount;
    }
    return model.groups.empty() || next == model.TriangleCount();
}

bool Consistent(const Model& model)
{
    const std::size_t n = model.vertexCount;
    if (n == 0 || model.positions.size() != 3 * n || !Fits(model.normals, 3, n) || !Fits(model.texCoords, 2, n)
        || !Fits(model.colors, 4, n) || model.triangles.size() % 3 != 0 || !GroupsCoverTheTriangles(model))
        return false;
    if (model.lines.size() % 2 != 0)
        return false;
    for (const std::vector<std::uint32_t>* indices : {&model.triangles, &model.lines})
        for (std::uint32_t index : *indices)
            if (index >= n)
                return false;
    return true;
}

const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/obj_reader_fuzzer-XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        return std::string(pattern);
    }();
    return folder;
}

void WriteFile(const std::string& path, const char* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string separator = "#mtl\n";
    const std::size_t split = text.find(separator);
    const std::size_t objBytes = split == std::string::npos ? size : split;
    const std::size_t mtlStart = split == std::string::npos ? size : split + separator.size();
    const std::string obj = Folder() + "/input.obj";
    WriteFile(obj, text.data(), objBytes);
    WriteFile(Folder() + "/m.mtl", text.data() + mtlStart, size - mtlStart);
    try {
        if (!Consistent(ObjReader::Read(obj)))
            std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
