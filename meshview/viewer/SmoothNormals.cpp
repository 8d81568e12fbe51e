#include "SmoothNormals.h"

#include <cmath>
#include <cstddef>

namespace {

// Twice the triangle's area times its unit normal.
void weightedNormal(const float* a, const float* b, const float* c, float* normal)
{
    const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    normal[0] = e1[1] * e2[2] - e1[2] * e2[1];
    normal[1] = e1[2] * e2[0] - e1[0] * e2[2];
    normal[2] = e1[0] * e2[1] - e1[1] * e2[0];
}

// In double: the squares of the sums of a model in tiny or huge units leave
// float's range even where the sums themselves do not.
void normalise(float* n)
{
    const double length = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
    if (length > 0.0 && std::isfinite(length)) {
        for (int c = 0; c < 3; ++c)
            n[c] = float(n[c] / length);
    }
}

}  // namespace

std::vector<float> SmoothNormals::Compute(const std::vector<float>& positions,
                                          const std::vector<std::uint32_t>& triangles)
{
    std::vector<float> normals(positions.size(), 0.0f);
    for (std::size_t t = 0; t + 3 <= triangles.size(); t += 3) {
        const std::uint32_t* corners = &triangles[t];
        float n[3];
        weightedNormal(&positions[3 * std::size_t(corners[0])], &positions[3 * std::size_t(corners[1])],
                       &positions[3 * std::size_t(corners[2])], n);
        if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2]))
            continue;
        for (int i = 0; i < 3; ++i) {
            float* sum = &normals[3 * std::size_t(corners[i])];
            for (int c = 0; c < 3; ++c)
                sum[c] += n[c];
        }
    }
    for (std::size_t v = 0; v + 3 <= normals.size(); v += 3)
        normalise(&normals[v]);
    return normals;
}
