// Writes OBJ files for the tests, the fuzzer's seeds and the benchmark:
//   make_obj samples <folder>      a textured cube with its .mtl and PNG image,
//                                  and small files of points, colours and polygons
//   make_obj from_ply <in.ply> <out.obj>
//                                  the same vertices and triangles as OBJ text, each
//                                  corner naming its position, texture coordinate
//                                  and normal by the same index
#include "PlyReader.h"
#include "PngWriter.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool writeText(const std::string& path, const std::string& text)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
}

// A 64 x 64 checkerboard of 8 x 8 squares, cream and dark blue, with a red
// mark in the top left corner so that flips show.
bool writeChecker(const std::string& path)
{
    const int side = 64;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool mark = x < 16 && y < 16;
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            const std::uint8_t r = mark    ? 220
                                   : light ? 235
                                           : 30,
                               g = mark    ? 40
                                   : light ? 225
                                           : 60,
                               b = mark    ? 40
                                   : light ? 200
                                           : 140;
            pixels.insert(pixels.end(), {r, g, b});
        }
    return PngWriter::Bytes(side, side, 3, pixels.data()).tryWrite(path);
}

// A unit cube with a texture coordinate square and a normal per face: the
// top and bottom painted orange, the four sides textured.
const char* const kCube = "# A textured cube\n"
                          "mtllib cube.mtl\n"
                          "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
                          "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
                          "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                          "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
                          "g sides\nusemtl crate\n"
                          "f 2/1/1 1/2/1 4/3/1 3/4/1\n"
                          "f 5/1/2 6/2/2 7/3/2 8/4/2\n"
                          "f 1/1/5 5/2/5 8/3/5 4/4/5\n"
                          "f 6/1/6 2/2/6 3/3/6 7/4/6\n"
                          "g caps\nusemtl paint\n"
                          "f 1/1/3 2/2/3 6/3/3 5/4/3\n"
                          "f 8/1/4 7/2/4 3/3/4 4/4/4\n";

const char* const kCubeMaterials = "newmtl crate\nKa 0 0 0\nKd 1 1 1\nKs 0.2 0.2 0.2\nNs 10\n"
                                   "map_Kd -s 1 1 1 textures/checker.png\n"
                                   "newmtl paint\nKd 0.95 0.55 0.1\nd 1\nillum 2\n";

// Points of their own colours, one p element naming several.
const char* const kPoints = "v 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nv 1 1 0 1 1 0\np 1 2 3 4\n";

// A pentagon and a quad by relative indices, texture coordinates and
// normals on every corner, and a smoothing group.
const char* const kPolygons = "v 0 0 0\nv 2 0 0\nv 2.5 1 0\nv 1 2 0\nv -0.5 1 0\n"
                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0.5 1\nvt 0 1\nvn 0 0 1\n"
                              "s 1\nf -5/-5/-1 -4/-4/-1 -3/-3/-1 -2/-2/-1 -1/-1/-1\n"
                              "v 3 0 0\nv 4 0 0\nv 4 1 0\nv 3 1 0\no quad\nf 6//1 7//1 8//1 9//1\n";

int samples(const std::string& folder)
{
    std::filesystem::create_directories(folder + "/textures");
    const bool ok = writeText(folder + "/cube.obj", kCube) && writeText(folder + "/cube.mtl", kCubeMaterials)
                    && writeChecker(folder + "/textures/checker.png") && writeText(folder + "/points.obj", kPoints)
                    && writeText(folder + "/polygons.obj", kPolygons);
    if (!ok)
        std::fprintf(stderr, "make_obj: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}

void appendValues(std::string& text, const char* keyword, const std::vector<float>& values, std::size_t per)
{
    char line[128];
    for (std::size_t i = 0; i + per <= values.size(); i += per) {
        int n = std::snprintf(line, sizeof line, "%s", keyword);
        for (std::size_t k = 0; k < per; ++k)
            n += std::snprintf(line + n, sizeof line - std::size_t(n), " %.9g", double(values[i + k]));
        text.append(line, std::size_t(n)).push_back('\n');
    }
}

std::string corner(std::uint32_t index, const Model& model)
{
    const std::string n = std::to_string(index + 1);
    if (model.HasNormals())
        return n + "/" + (model.HasTexCoords() ? n : "") + "/" + n;
    return model.HasTexCoords() ? n + "/" + n : n;
}

int fromPly(const std::string& in, const std::string& out)
{
    try {
        const Model model = PlyReader::Read(in);
        std::string text = "# " + std::to_string(model.vertexCount) + " vertices, "
                           + std::to_string(model.TriangleCount()) + " triangles\n";
        appendValues(text, "v", model.positions, 3);
        appendValues(text, "vt", model.texCoords, 2);
        appendValues(text, "vn", model.normals, 3);
        for (std::size_t t = 0; t < model.TriangleCount(); ++t) {
            text += "f";
            for (int k = 0; k < 3; ++k)
                text += " " + corner(model.triangles[3 * t + std::size_t(k)], model);
            text += "\n";
        }
        if (writeText(out, text))
            return 0;
        std::fprintf(stderr, "make_obj: cannot write %s\n", out.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_obj: %s: %s\n", in.c_str(), e.what());
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "samples" && argc == 3)
        return samples(argv[2]);
    if (mode == "from_ply" && argc == 4)
        return fromPly(argv[2], argv[3]);
    std::fprintf(stderr, "usage: make_obj samples <folder> | make_obj from_ply <in.ply> <out.obj>\n");
    return 2;
}
