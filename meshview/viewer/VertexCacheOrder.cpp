#include "VertexCacheOrder.h"

#include "LocalNumbering.h"
#include "Model.h"

#include <meshoptimizer.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const std::uint32_t kUnused = ~0u;
// Entries of the vertex cache that the order is made for. The library's
// order for a first-in-first-out cache of this size serves llvmpipe as well
// as its general one (on a 2-million-triangle grid: 24 ms against 25-28 ms
// of vertex work per frame) and takes 40% less time to make.
const unsigned kCacheSize = 16;

struct Run {
    std::size_t firstTriangle;
    std::size_t triangleCount;
};

std::vector<Run> runsOf(const Model& model)
{
    std::vector<Run> runs;
    for (const MaterialGroup& group : model.groups) {
        if (group.firstTriangle > model.TriangleCount()
            || group.triangleCount > model.TriangleCount() - group.firstTriangle)
            throw std::length_error("VertexCacheOrder - a material group beyond the triangles");
        runs.push_back({group.firstTriangle, group.triangleCount});
    }
    if (runs.empty())
        runs.push_back({0, model.TriangleCount()});
    return runs;
}

// Orders one run's triangles for the vertex cache.
void orderRun(const std::uint32_t* source, std::size_t indexCount, std::size_t vertexCount, std::uint32_t* destination)
{
    if (!LocalNumbering::Pays(indexCount, vertexCount)) {
        meshopt_optimizeVertexCacheFifo(destination, source, indexCount, vertexCount, kCacheSize);
        return;
    }
    const LocalNumbering local(source, indexCount);
    meshopt_optimizeVertexCacheFifo(destination, local.indices().data(), indexCount, local.vertices().size(),
                                    kCacheSize);
    local.toMesh(destination, indexCount);
}

// New vertex numbers in the order of first use, then the unused vertices.
std::vector<std::uint32_t> fetchOrder(const std::vector<std::uint32_t>& triangles, std::size_t vertexCount)
{
    std::vector<std::uint32_t> remap(vertexCount);
    std::size_t next = meshopt_optimizeVertexFetchRemap(remap.data(), triangles.data(), triangles.size(), vertexCount);
    for (std::uint32_t& slot : remap) {
        if (slot == kUnused)
            slot = std::uint32_t(next++);
    }
    return remap;
}

template <typename T>
void remapAttribute(const std::vector<T>& source, std::size_t vertexCount, const std::vector<std::uint32_t>& remap,
                    std::vector<T>& destination)
{
    if (source.empty() || vertexCount == 0)
        return;
    const std::size_t components = source.size() / vertexCount;
    destination.resize(source.size());
    meshopt_remapVertexBuffer(destination.data(), source.data(), vertexCount, components * sizeof(T), remap.data());
}

}  // namespace

Model VertexCacheOrder::Reordered(const Model& model)
{
    if (model.IsPointCloud())
        return model;
    Model ordered;
    ordered.format = model.format;
    ordered.vertexCount = model.vertexCount;
    ordered.hasAlpha = model.hasAlpha;
    ordered.groups = model.groups;
    ordered.warnings = model.warnings;
    for (int axis = 0; axis < 3; ++axis)
        ordered.origin[axis] = model.origin[axis];

    const std::size_t vertexCount = model.vertexCount;
    // Triangles that no group covers keep their place.
    std::vector<std::uint32_t> cacheOrder = model.triangles;
    for (const Run& run : runsOf(model)) {
        if (run.triangleCount > 0)
            orderRun(model.triangles.data() + 3 * run.firstTriangle, 3 * run.triangleCount, vertexCount,
                     cacheOrder.data() + 3 * run.firstTriangle);
    }

    const std::vector<std::uint32_t> remap = fetchOrder(cacheOrder, vertexCount);
    meshopt_remapIndexBuffer(cacheOrder.data(), cacheOrder.data(), cacheOrder.size(), remap.data());
    ordered.triangles = std::move(cacheOrder);
    remapAttribute(model.positions, vertexCount, remap, ordered.positions);
    remapAttribute(model.normals, vertexCount, remap, ordered.normals);
    remapAttribute(model.texCoords, vertexCount, remap, ordered.texCoords);
    remapAttribute(model.colors, vertexCount, remap, ordered.colors);
    remapAttribute(model.mapCoordinates, vertexCount, remap, ordered.mapCoordinates);
    remapAttribute(model.scalars, vertexCount, remap, ordered.scalars);
    return ordered;
}
