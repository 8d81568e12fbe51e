// Any bytes as a PLY file: the reader must either fill the mesh or throw its
// domain_error, and the tangent steps must stay inside the arrays it read.
#include "Mesh.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::ostringstream g_console;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::cout.rdbuf(g_console.rdbuf());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    g_console.str("");
    Mesh mesh;
    try {
        mesh.LoadPLY(file);
    } catch (const std::domain_error&) {
        return 0;
    }
    if (mesh.TexCoords()) {
        mesh.CreateTangents();
        mesh.ClassTangents();
        mesh.CalcTangents();
    }
    return 0;
}
