#include "CreaseNormals.h"

#include "Model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const double kPi = 3.141592653589793;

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
// float's range even where the sums themselves do not. False for a zero or
// non-finite vector, which stays as it is.
bool normalise(float* n)
{
    const double length = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
    if (!(length > 0.0 && std::isfinite(length)))
        return false;
    for (int c = 0; c < 3; ++c)
        n[c] = float(n[c] / length);
    return true;
}

// Each triangle's weighted normal (zero when it is not finite) and its
// direction (zero when it has none).
struct FaceNormals {
    std::vector<float> weighted;
    std::vector<float> unit;
    std::vector<bool> hasDirection;

    FaceNormals(const std::vector<float>& positions, const std::vector<std::uint32_t>& triangles)
        : weighted(triangles.size(), 0.0f), unit(triangles.size(), 0.0f), hasDirection(triangles.size() / 3, false)
    {
        for (std::size_t t = 0; t < triangles.size() / 3; ++t) {
            const std::uint32_t* corners = &triangles[3 * t];
            float* n = &weighted[3 * t];
            weightedNormal(&positions[3 * std::size_t(corners[0])], &positions[3 * std::size_t(corners[1])],
                           &positions[3 * std::size_t(corners[2])], n);
            if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2])) {
                n[0] = n[1] = n[2] = 0.0f;
                continue;
            }
            std::copy(n, n + 3, &unit[3 * t]);
            hasDirection[t] = normalise(&unit[3 * t]);
        }
    }

    double Cosine(std::size_t s, std::size_t t) const
    {
        const float* a = &unit[3 * s];
        const float* b = &unit[3 * t];
        return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
    }
};

void addTo(float* sum, const float* n)
{
    for (int c = 0; c < 3; ++c)
        sum[c] += n[c];
}

// Every vertex one normal: the mean of all faces around it.
void smoothNormals(Model& model, const FaceNormals& faces)
{
    std::vector<float> normals(3 * model.vertexCount, 0.0f);
    for (std::size_t corner = 0; corner < model.triangles.size(); ++corner)
        addTo(&normals[3 * std::size_t(model.triangles[corner])], &faces.weighted[3 * (corner / 3)]);
    for (std::size_t v = 0; v < model.vertexCount; ++v)
        normalise(&normals[3 * v]);
    model.normals = std::move(normals);
}

// The corners of each vertex, in the order of the triangles.
struct VertexCorners {
    std::vector<std::uint32_t> start;  // vertexCount + 1 offsets into corners
    std::vector<std::uint32_t> corners;

    explicit VertexCorners(const Model& model) : start(model.vertexCount + 1, 0), corners(model.triangles.size())
    {
        for (std::uint32_t v : model.triangles)
            ++start[std::size_t(v) + 1];
        for (std::size_t v = 0; v < model.vertexCount; ++v)
            start[v + 1] += start[v];
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t corner = 0; corner < model.triangles.size(); ++corner)
            corners[next[model.triangles[corner]]++] = std::uint32_t(corner);
    }
};

// Splits the corners around one vertex into groups of faces joined across
// smooth edges. Scratch arrays are kept between vertices.
class CornerGroups {
public:
    CornerGroups(const Model& model, const FaceNormals& faces, double minCosine)
        : m_model(model), m_faces(faces), m_minCosine(minCosine),
          m_halfAngleCosine(std::sqrt(std::max(0.0, (1.0 + minCosine) / 2.0)))
    {}

    // Fills group (one entry per corner of v, from 0 in order of first use)
    // and returns the number of groups.
    std::size_t Split(std::uint32_t v, const std::uint32_t* corners, std::size_t count)
    {
        // Most vertices of a fine mesh lie on a smooth patch: when every face
        // is within half the angle of the first, all of them are within the
        // angle of each other and form one group.
        if (allNearTheFirst(corners, count)) {
            m_group.assign(count, 0);
            return 1;
        }
        m_parent.resize(count);
        m_edges.clear();
        for (std::size_t i = 0; i < count; ++i) {
            m_parent[i] = std::uint32_t(i);
            const std::size_t triangle = corners[i] / 3;
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t other = m_model.triangles[3 * triangle + k];
                if (other != v)
                    m_edges.emplace_back(other, std::uint32_t(i));
            }
        }
        // Faces around v that share the edge to the same neighbour.
        std::sort(m_edges.begin(), m_edges.end());
        for (std::size_t e = 1; e < m_edges.size(); ++e) {
            if (m_edges[e].first == m_edges[e - 1].first)
                joinIfSmooth(corners, m_edges[e - 1].second, m_edges[e].second);
        }
        return number(corners, count);
    }

    const std::vector<std::uint32_t>& Groups() const { return m_group; }

private:
    bool allNearTheFirst(const std::uint32_t* corners, std::size_t count) const
    {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t s = corners[0] / 3, t = corners[i] / 3;
            if (!m_faces.hasDirection[t] || !m_faces.hasDirection[s] || m_faces.Cosine(s, t) < m_halfAngleCosine)
                return false;
        }
        return true;
    }

    std::uint32_t root(std::uint32_t i)
    {
        while (m_parent[i] != i)
            i = m_parent[i] = m_parent[m_parent[i]];
        return i;
    }

    void joinIfSmooth(const std::uint32_t* corners, std::uint32_t a, std::uint32_t b)
    {
        const std::size_t s = corners[a] / 3, t = corners[b] / 3;
        if (m_faces.hasDirection[s] && m_faces.hasDirection[t] && m_faces.Cosine(s, t) >= m_minCosine)
            m_parent[root(a)] = root(b);
    }

    // Groups numbered by first use; corners of faces without a direction go
    // with the first group that has one.
    std::size_t number(const std::uint32_t* corners, std::size_t count)
    {
        m_group.assign(count, UINT32_MAX);
        m_numberOfRoot.assign(count, UINT32_MAX);
        std::uint32_t groups = 0;
        std::uint32_t firstDirected = UINT32_MAX;
        for (std::size_t i = 0; i < count; ++i) {
            if (!m_faces.hasDirection[corners[i] / 3])
                continue;
            std::uint32_t& number = m_numberOfRoot[root(std::uint32_t(i))];
            if (number == UINT32_MAX)
                number = groups++;
            m_group[i] = number;
            if (firstDirected == UINT32_MAX)
                firstDirected = number;
        }
        if (groups == 0) {
            firstDirected = 0;
            groups = 1;
        }
        for (std::uint32_t& group : m_group) {
            if (group == UINT32_MAX)
                group = firstDirected;
        }
        return groups;
    }

    const Model& m_model;
    const FaceNormals& m_faces;
    double m_minCosine;
    double m_halfAngleCosine;
    std::vector<std::uint32_t> m_parent;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_edges;
    std::vector<std::uint32_t> m_group;
    std::vector<std::uint32_t> m_numberOfRoot;
};

// Appends a copy of each source vertex's values, width floats per vertex.
void appendCopies(std::vector<float>& values, std::size_t width, const std::vector<std::uint32_t>& sources)
{
    if (values.empty())
        return;
    values.reserve(values.size() + width * sources.size());
    for (std::uint32_t source : sources) {
        for (std::size_t c = 0; c < width; ++c)
            values.push_back(values[width * source + c]);
    }
}

std::size_t creaseNormals(Model& model, const FaceNormals& faces, double minCosine)
{
    const VertexCorners around(model);
    CornerGroups groups(model, faces, minCosine);
    std::vector<float> normals(3 * model.vertexCount, 0.0f);
    std::vector<std::uint32_t> sources;  // the vertex each added one copies
    std::vector<float> sums;
    std::vector<std::uint32_t> index;
    for (std::uint32_t v = 0; v < model.vertexCount; ++v) {
        const std::uint32_t* corners = &around.corners[around.start[v]];
        const std::size_t count = around.start[v + 1] - around.start[v];
        const std::size_t groupCount = groups.Split(v, corners, count);
        sums.assign(3 * groupCount, 0.0f);
        for (std::size_t i = 0; i < count; ++i)
            addTo(&sums[3 * groups.Groups()[i]], &faces.weighted[3 * (corners[i] / 3)]);
        // The first group keeps the vertex's own number.
        index.assign(1, v);
        std::copy(&sums[0], &sums[3], &normals[3 * std::size_t(v)]);
        for (std::size_t g = 1; g < groupCount; ++g) {
            index.push_back(std::uint32_t(model.vertexCount + sources.size()));
            sources.push_back(v);
            normals.insert(normals.end(), &sums[3 * g], &sums[3 * g + 3]);
        }
        for (std::size_t i = 0; i < count; ++i)
            model.triangles[corners[i]] = index[groups.Groups()[i]];
    }
    for (std::size_t n = 0; n < normals.size(); n += 3)
        normalise(&normals[n]);

    appendCopies(model.positions, 3, sources);
    appendCopies(model.texCoords, 2, sources);
    appendCopies(model.colors, 4, sources);
    appendCopies(model.mapCoordinates, 2, sources);
    model.normals = std::move(normals);
    model.vertexCount += sources.size();
    return sources.size();
}

}  // namespace

std::size_t CreaseNormals::Apply(Model& model, float creaseDegrees)
{
    if (model.HasNormals() || model.IsPointCloud())
        return 0;
    // Each corner may become a vertex of its own.
    if (model.vertexCount + model.triangles.size() > std::size_t(UINT32_MAX))
        throw std::length_error("CreaseNormals::Apply - too many vertices to split");
    const FaceNormals faces(model.positions, model.triangles);
    if (creaseDegrees >= 180.0f) {
        smoothNormals(model, faces);
        return 0;
    }
    return creaseNormals(model, faces, std::cos(double(creaseDegrees) * kPi / 180.0));
}
