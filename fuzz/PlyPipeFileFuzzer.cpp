// The same bytes through the general reader twice: as a file, whose size
// the reader knows and checks the declared counts against, and as a pipe,
// which it reads to the end without knowing it. Both must refuse, or both
// must give the same model, bit for bit.
#include "PipeBuffer.h"
#include "PlyReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

struct Outcome {
    bool refused = false;
    std::string message;
    Model model;
};

Outcome Read(std::istream& stream)
{
    Outcome outcome;
    try {
        outcome.model = PlyReader::Read(stream);
    } catch (const std::runtime_error& e) {
        outcome.refused = true;
        outcome.message = e.what();
    }
    return outcome;
}

bool SameFloats(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

bool SameModel(const Model& a, const Model& b)
{
    return a.vertexCount == b.vertexCount && a.hasAlpha == b.hasAlpha && a.triangles == b.triangles
           && a.warnings == b.warnings && std::equal(a.origin, a.origin + 3, b.origin)
           && SameFloats(a.positions, b.positions) && SameFloats(a.normals, b.normals)
           && SameFloats(a.texCoords, b.texCoords) && SameFloats(a.colors, b.colors);
}

[[noreturn]] void Differ(const Outcome& file, const Outcome& pipe)
{
    std::fprintf(stderr, "file and pipe differ:\n  file: %s\n  pipe: %s\n",
                 file.refused ? file.message.c_str() : "read", pipe.refused ? pipe.message.c_str() : "read");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream fileStream(text);
    PipeBuffer pipe(text);
    std::istream pipeStream(&pipe);
    const Outcome file = Read(fileStream);
    const Outcome pipeOutcome = Read(pipeStream);
    if (file.refused != pipeOutcome.refused)
        Differ(file, pipeOutcome);
    if (!file.refused && !SameModel(file.model, pipeOutcome.model))
        Differ(file, pipeOutcome);
    return 0;
}
