#ifndef CORVALE_MODEL_STLBINARYBODY_H
#define CORVALE_MODEL_STLBINARYBODY_H

#include "Model.h"

#include <cstdint>
#include <string>

class BlockReader;
class PositionWelder;

// Reads a binary STL file (little-endian) from its first byte into a model
// of welded positions and triangles: the 80-byte header, the facet count,
// then 50 bytes a facet (normal, three corners, attribute bytes), of which
// only the corners are kept.
//
// A stream of unknown size (a pipe) is read to its end, its arrays growing
// with the facets that arrive, and then judged as a file of the bytes it
// had would be, with the same messages: its size is checked against the
// count first, then its facets.
class StlBinaryBody {
public:
    // Any: a body of any size is read, what lies beyond the last facet
    // passed over with a warning. Exact: the body must end right after its
    // last facet, as the size of a binary STL told by its content does.
    enum class Fit { Any, Exact };

    // Bytes after the facets that are counted; a stream that goes on
    // beyond them is not read further, and a file's warning says the same.
    static constexpr std::uint64_t kMaxBytesBeyond = std::uint64_t(64) << 20;

    // size: the bytes from the header's first on, -1 when unknown.
    StlBinaryBody(BlockReader& blocks, std::int64_t size) : m_blocks(blocks), m_size(size) {}

    // Throws std::runtime_error for a body that the size refuses (Any) and
    // for a facet that is refused; false, with only as much read as that
    // takes, when Exact and the body does not end there.
    bool Read(Model& model, Fit fit);

private:
    bool ReadSized(Model& model, Fit fit);
    bool ReadStream(Model& model, Fit fit);
    bool ReadCount(Fit fit, std::uint32_t& count);
    std::uint64_t ReadFacets(std::uint32_t count, PositionWelder& welder, Model& model);
    std::uint64_t BytesSeen(std::uint64_t bound);
    static void ReadCorners(const char* facet, std::uint64_t number, float* xyz);
    static std::uint64_t BodyBytes(std::uint32_t count);
    static std::string SizeMessage(std::uint32_t count, std::uint64_t bytes);
    static std::string BeyondMessage(std::uint32_t count, std::uint64_t bytes);

    BlockReader& m_blocks;
    std::int64_t m_size;
    std::uint64_t m_start = 0;  // what the block reader had consumed at the header
};

#endif
