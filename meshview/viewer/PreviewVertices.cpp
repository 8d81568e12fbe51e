#include "PreviewVertices.h"

#include "Model.h"

#include <algorithm>
#include <cmath>

namespace {

// Appends the components of vertex v of a packed array of size values per
// vertex again at its end; nothing when the array is empty.
void appendCopy(std::vector<float>& values, std::size_t size, std::uint32_t v)
{
    if (values.empty())
        return;
    const std::size_t from = size * v;
    for (std::size_t k = 0; k < size; ++k)
        values.push_back(values[from + k]);
}

// The unit normal of the triangle over these corners, counter-clockwise
// seen from its front; false for a triangle without area.
bool faceNormal(const std::vector<float>& positions, const std::uint32_t* corner, float normal[3])
{
    const float* a = &positions[3 * std::size_t(corner[0])];
    const float* b = &positions[3 * std::size_t(corner[1])];
    const float* c = &positions[3 * std::size_t(corner[2])];
    const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0.0 && std::isfinite(length)))
        return false;
    for (int axis = 0; axis < 3; ++axis)
        normal[axis] = float(n[axis] / length);
    return true;
}

}  // namespace

void PreviewVertices::Separate(Model& model, std::vector<std::uint32_t>& preview)
{
    if (!model.HasNormals())
        return;
    model.positions.reserve(model.positions.size() + 3 * preview.size());
    model.normals.reserve(model.normals.size() + 3 * preview.size());
    for (std::size_t t = 0; t + 2 < preview.size(); t += 3) {
        std::uint32_t* corners = &preview[t];
        float normal[3];
        const bool flat = faceNormal(model.positions, corners, normal);
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t v = corners[i];
            appendCopy(model.positions, 3, v);
            appendCopy(model.normals, 3, v);
            appendCopy(model.texCoords, 2, v);
            appendCopy(model.colors, 4, v);
            appendCopy(model.mapCoordinates, 2, v);
            if (flat)
                std::copy(normal, normal + 3, model.normals.end() - 3);
            corners[i] = std::uint32_t(model.vertexCount++);
        }
    }
}
