// The same bytes through the STL reader twice: as a file, whose size the
// reader knows and judges a binary body by before reading it, and as a
// pipe, which it reads to its end without knowing it; both where a name
// makes the bytes an STL file and where only their content may. Both must
// refuse with the same message, or give the same model, bit for bit.
#include "ReplayStreamBuffer.h"
#include "StlReader.h"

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

Outcome Read(std::istream& stream, bool contentOnly)
{
    Outcome outcome;
    try {
        outcome.model = StlReader::Read(stream, contentOnly);
    } catch (const StlReader::NotBinaryStl& e) {
        outcome.refused = true;
        outcome.message = std::string("no binary STL: ") + e.what();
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
    return a.format == b.format && a.vertexCount == b.vertexCount && a.triangles == b.triangles
           && a.warnings == b.warnings && SameFloats(a.positions, b.positions);
}

[[noreturn]] void Differ(const Outcome& file, const Outcome& pipe, bool contentOnly)
{
    std::fprintf(stderr, "file and pipe differ%s:\n  file: %s\n  pipe: %s\n", contentOnly ? " (content only)" : "",
                 file.refused ? file.message.c_str() : "read", pipe.refused ? pipe.message.c_str() : "read");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const bool contentOnly : {false, true}) {
        std::istringstream fileStream(bytes);
        std::stringbuf nothingMore;
        ReplayStreamBuffer pipe(bytes, nothingMore);
        std::istream pipeStream(&pipe);
        const Outcome file = Read(fileStream, contentOnly);
        const Outcome fromPipe = Read(pipeStream, contentOnly);
        if (file.refused != fromPipe.refused || file.message != fromPipe.message)
            Differ(file, fromPipe, contentOnly);
        if (!file.refused && !SameModel(file.model, fromPipe.model))
            Differ(file, fromPipe, contentOnly);
    }
    return 0;
}
