// The fast PLY reading against the stream-based reference: every line as
// numbers, the splitting into lines, and the whole input as a file. Any
// difference aborts.
#include "PlyDifferential.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(const std::string& difference)
{
    if (difference.empty())
        return;
    std::fprintf(stderr, "fast and reference reading differ: %s\n", difference.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string_view rest = text;
    for (;;) {
        const std::size_t feed = rest.find('\n');
        Check(PlyDifferential::CompareLine(rest.substr(0, feed)));
        if (feed == std::string_view::npos)
            break;
        rest.remove_prefix(feed + 1);
    }
    const std::size_t blockSize = 1 + (size > 0 ? data[0] % 16 : 0);
    Check(PlyDifferential::CompareLineSplitting(text, blockSize));
    Check(PlyDifferential::CompareFiles(text));
    return 0;
}
