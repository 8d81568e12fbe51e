/*
 * Reduces a run of triangles to a budget by clustering with meshoptimizer, and samples the run at
 * a regular step when clustering gives nothing usable. A run much smaller than the mesh is
 * renumbered first, clustered in local numbers and mapped back. The result therefore indexes the
 * mesh's own vertices on either path.
 */
#include "MeshSimplifier.h"

#include "LocalNumbering.h"

#include <meshoptimizer.h>

namespace {

// Relative to the mesh's extent: large, so that the triangle budget, not
// the error, decides where simplification stops.
const float kAllowedError = 1.0f;
const unsigned kCacheSize = 16;

std::vector<std::uint32_t> everyKth(const std::uint32_t* triangles, std::size_t triangleCount, std::size_t budget)
{
    // Rounded up, so that the count stays within the budget: 10 triangles with a budget of 4 give
    // a step of 3 and keep 0, 3, 6 and 9. The budget must not be 0.
    const std::size_t step = (triangleCount + budget - 1) / budget;
    std::vector<std::uint32_t> kept;
    for (std::size_t t = 0; t < triangleCount; t += step)
        kept.insert(kept.end(), triangles + 3 * t, triangles + 3 * t + 3);
    return kept;
}

// Simplifies triangles over these vertices into at most budget triangles;
// empty when clustering leaves none.
std::vector<std::uint32_t> clustered(const std::uint32_t* triangles, std::size_t triangleCount,
                                     const std::vector<float>& positions, std::size_t budget)
{
    const std::size_t vertexCount = positions.size() / 3;
    std::vector<std::uint32_t> simplified(3 * triangleCount);
    const std::size_t indexCount =
        meshopt_simplifySloppy(simplified.data(), triangles, 3 * triangleCount, positions.data(), vertexCount,
                               3 * sizeof(float), 3 * budget, kAllowedError, nullptr);
    // A result over the budget counts as none, which sends Simplify to sampling.
    if (indexCount > 3 * budget)
        return {};
    simplified.resize(indexCount);
    meshopt_optimizeVertexCacheFifo(simplified.data(), simplified.data(), indexCount, vertexCount, kCacheSize);
    return simplified;
}

}  // namespace

std::vector<std::uint32_t> MeshSimplifier::Simplify(const std::uint32_t* triangles, std::size_t triangleCount,
                                                    const std::vector<float>& positions, std::size_t budget)
{
    if (triangleCount <= budget)
        return std::vector<std::uint32_t>(triangles, triangles + 3 * triangleCount);
    // Has to come before the sampling, which divides by the budget.
    if (budget == 0)
        return {};
    std::vector<std::uint32_t> simplified;
    if (LocalNumbering::Pays(3 * triangleCount, positions.size() / 3)) {
        const LocalNumbering local(triangles, 3 * triangleCount);
        simplified = clustered(local.indices().data(), triangleCount, local.positions(positions), budget);
        local.toMesh(simplified.data(), simplified.size());
    } else {
        simplified = clustered(triangles, triangleCount, positions, budget);
    }
    return simplified.empty() ? everyKth(triangles, triangleCount, budget) : simplified;
}
