#ifndef CORVALE_MODEL_PLYBINARYBODY_H
#define CORVALE_MODEL_PLYBINARYBODY_H

#include "PlyDescription.h"
#include "PlyFaces.h"
#include "Model.h"
#include "PlyVertexLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BlockReader;

// Reads the elements of a binary PLY body, one after the other, straight
// from the block reader's window. Swap: the file's byte order is not the
// machine's. Throws std::runtime_error when the body ends inside an element
// or holds a value it cannot take.
template <bool Swap>
class PlyBinaryBody {
public:
    // Where the size of the rest is known, the declared counts must have
    // been checked against it: the arrays are then sized for them at once.
    explicit PlyBinaryBody(BlockReader& blocks) : m_blocks(blocks) {}

    void ReadVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model);
    void ReadFaces(const PlyElement& face, std::size_t indexProperty, std::uint64_t vertexCount, Model& model,
                   PlyFaces::Kind kind = PlyFaces::Kind::Polygons);
    void Skip(const PlyElement& element);

private:
    struct Slot;

    static void ConvertValues(const PlyElement& vertex, const std::vector<Slot>& slots, const char* data,
                              std::size_t recordBytes, std::size_t first, std::size_t n);
    static void CopyFloats(const std::vector<Slot>& slots, const char* data, std::size_t recordBytes, std::size_t first,
                           std::size_t n);
    void ReadFixedVertices(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model);
    void ReadVerticesWithLists(const PlyElement& vertex, const PlyVertexLayout& layout, Model& model);
    std::uint64_t ReadTriangles(std::uint64_t faces, const PlyProperty& list, std::uint64_t vertexCount,
                                std::vector<std::uint32_t>& triangles);
    void ReadFace(const PlyElement& face, std::size_t indexProperty, std::uint64_t f, PlyFaces& faces);
    void SkipFixedRecords(const PlyElement& element);
    std::uint64_t ReadCount(const PlyElement& element, const PlyProperty& list, std::uint64_t record);
    void SkipProperty(const PlyElement& element, const PlyProperty& property, std::uint64_t record);
    void SkipBytes(const PlyElement& element, std::uint64_t bytes, std::uint64_t record);
    void Need(const PlyElement& element, std::size_t bytes, std::uint64_t record);

    BlockReader& m_blocks;
};

#endif
