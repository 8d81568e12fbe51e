#ifndef CORVALE_MODEL_STLBINARYBODY_H
#define CORVALE_MODEL_STLBINARYBODY_H

#include "Model.h"

#include <cstdint>

class BlockReader;
class PositionWelder;

// Reads a binary STL file (little-endian) from its first byte into a model
// of welded positions and triangles: the 80-byte header, the facet count,
// then 50 bytes a facet (normal, three corners, attribute bytes), of which
// only the corners are kept.
class StlBinaryBody {
public:
    explicit StlBinaryBody(BlockReader& blocks) : m_blocks(blocks) {}

    void Read(Model& model);

private:
    std::uint32_t ReadCount(Model& model);
    void ReadFacets(std::uint32_t count, PositionWelder& welder, Model& model);
    static void ReadCorners(const char* facet, std::uint64_t number, float* xyz);

    BlockReader& m_blocks;
};

#endif
