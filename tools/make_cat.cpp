// Generates the mesh viewer's cat model: a signed distance field built from
// smoothly blended ellipsoids and rounded cones, polygonised with surface
// nets, with per-vertex normals from the field's gradient and cylindrical
// texture coordinates around the body's long axis. The output is fully
// deterministic.
//
//   make_cat OUT.ply [PREVIEW.png]
//
// The optional preview is an orthographic software rendering (shaded, with
// a checker pattern from the texture coordinates) for checking the model by
// eye.

#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

struct V3 {
    double x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(V3 a) { return std::sqrt(dot(a, a)); }
// The length must not be zero: the division would give infinities and NaNs.
V3 normalized(V3 a) { return a * (1.0 / length(a)); }

const double kPi = 3.14159265358979323846;

// ---- distance primitives -------------------------------------------------

double ellipsoid(V3 p, V3 centre, V3 radii)
{
    const V3 q = p - centre;
    const V3 a = {q.x / radii.x, q.y / radii.y, q.z / radii.z};
    const V3 b = {a.x / radii.x, a.y / radii.y, a.z / radii.z};
    // k0 is 1 on the surface, and k0 / k1 turns its excess over 1 into a length. This is exact for
    // a sphere and along the axes, an estimate elsewhere: radii (2, 1, 1) and q = (4, 0, 0) give
    // k0 = 2, k1 = 1 and a distance of 2.
    const double k0 = length(a);
    const double k1 = length(b);
    // At the centre both lengths are 0 and the quotient is undefined, so the depth below the
    // nearest surface stands in.
    return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -std::min({radii.x, radii.y, radii.z});
}

// A cone between two spheres, tangent to both.
double roundCone(V3 p, V3 a, V3 b, double ra, double rb)
{
    const V3 ba = b - a;
    const double l2 = dot(ba, ba);
    const double rr = ra - rb;
    const double a2 = l2 - rr * rr;
    // The two centres must differ. Lengths below stay scaled by l2 until the final il2, which
    // saves square roots; y is 0 at a and l2 at b.
    const double il2 = 1.0 / l2;
    const V3 pa = p - a;
    const double y = dot(pa, ba);
    const double z = y - l2;
    const V3 xv = pa * l2 - ba * y;
    const double x2 = dot(xv, xv);
    const double y2 = y * y * l2;
    const double z2 = z * z * l2;
    const double k = (rr > 0 ? 1.0 : -1.0) * rr * rr * x2;
    // The first two cases are the spherical caps at b and a, the last one the slanted side. k
    // tilts the borders between them by the difference of the radii; with equal radii it is 0 and
    // the borders are the planes through a and b.
    if ((z > 0 ? 1.0 : -1.0) * a2 * z2 > k)
        return std::sqrt(x2 + z2) * il2 - rb;
    if ((y > 0 ? 1.0 : -1.0) * a2 * y2 < k)
        return std::sqrt(x2 + y2) * il2 - ra;
    // For a = (0, 0, 0), b = (2, 0, 0), both radii 1 and p = (1, 3, 0): x2 = 144, a2 = l2 = 4, so
    // the root is 12, times il2 is 3, less the radius is 2.
    return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
}

// Equals min(a, b) once the two differ by k or more; closer together, the result dips below the
// minimum by up to k / 4, which fills the crease. With a = b = 0.1 and k = 0.12, h is 0.5 and the
// result 0.07. k must be positive.
double smoothUnion(double a, double b, double k)
{
    const double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return b + (a - b) * h - k * h * (1.0 - h);
}

// Joins the outside of one shape with the cut and negates the result, which leaves the first shape
// without the cut, its rim rounded over k.
double smoothSubtract(double from, double cut, double k) { return -smoothUnion(-from, cut, k); }

// ---- the cat ---------------------------------------------------------------
// Facing +x, standing on y = 0, symmetric in z.

double body(V3 p)
{
    double d = ellipsoid(p, {-0.02, 0.62, 0.0}, {0.56, 0.25, 0.24});
    d = smoothUnion(d, ellipsoid(p, {0.34, 0.66, 0.0}, {0.30, 0.27, 0.23}), 0.12);
    d = smoothUnion(d, ellipsoid(p, {-0.38, 0.63, 0.0}, {0.30, 0.29, 0.26}), 0.12);
    return smoothUnion(d, roundCone(p, {0.50, 0.74, 0.0}, {0.72, 0.98, 0.0}, 0.17, 0.14), 0.10);
}

// Describes one ear, at positive z; head() passes a point with z folded to its absolute value and
// so gets two.
double ear(V3 p)
{
    // Thin in x: the field is evaluated in a space stretched along x.
    const V3 base = {0.77, 1.20, 0.13};
    const V3 q = {base.x + (p.x - base.x) * 1.7, p.y, p.z};
    // Stretching x by 1.7 makes the field change up to 1.7 times as fast along x. The factor 0.58
    // brings that back to about 0.99, so that the value blends with the other parts like a
    // distance.
    return 0.58 * roundCone(q, base, {0.73, 1.44, 0.20}, 0.12, 0.02);
}

double head(V3 p)
{
    // Folding z makes each part evaluated at side appear on both halves of the head. Parts centred
    // on z = 0 can use p directly.
    const V3 side = {p.x, p.y, std::fabs(p.z)};
    double d = ellipsoid(p, {0.80, 1.08, 0.0}, {0.24, 0.22, 0.26});
    d = smoothUnion(d, ellipsoid(side, {0.88, 1.01, 0.10}, {0.15, 0.12, 0.13}), 0.06);
    d = smoothUnion(d, ellipsoid(p, {1.00, 1.02, 0.0}, {0.10, 0.08, 0.12}), 0.05);
    d = smoothUnion(d, ellipsoid(p, {1.09, 1.05, 0.0}, {0.035, 0.03, 0.04}), 0.02);
    d = smoothUnion(d, ear(side), 0.04);
    const V3 eye = {0.955, 1.135, 0.105};
    // The socket has to be cut before the eyeball is added, or the cut would remove the eyeball
    // too. The ball has radius 0.045 and sits 0.015 further back: its front reaches x = 0.985,
    // inside the socket's reach of 1.010.
    d = smoothSubtract(d, length(side - eye) - 0.055, 0.03);
    return smoothUnion(d, length(side - (eye + V3{-0.015, 0.0, 0.0})) - 0.045, 0.015);
}

double legs(V3 p)
{
    const V3 side = {p.x, p.y, std::fabs(p.z)};
    // Front legs: straight, a little forward at the paw.
    double d = roundCone(side, {0.40, 0.62, 0.12}, {0.45, 0.07, 0.12}, 0.085, 0.055);
    d = smoothUnion(d, ellipsoid(side, {0.49, 0.045, 0.12}, {0.09, 0.05, 0.07}), 0.04);
    // Hind legs: thigh, shin back to the hock, then down to the paw.
    double h = ellipsoid(side, {-0.40, 0.52, 0.15}, {0.21, 0.25, 0.11});
    h = smoothUnion(h, roundCone(side, {-0.34, 0.34, 0.15}, {-0.56, 0.17, 0.14}, 0.08, 0.05), 0.06);
    // Starts at the previous cone's end point with the same radius, 0.05, so the hock has no step.
    h = smoothUnion(h, roundCone(side, {-0.56, 0.17, 0.14}, {-0.50, 0.06, 0.14}, 0.05, 0.05), 0.03);
    h = smoothUnion(h, ellipsoid(side, {-0.46, 0.045, 0.14}, {0.09, 0.05, 0.07}), 0.04);
    return smoothUnion(d, h, 0.02);
}

// Evaluated at p itself, not at a folded copy: the points drift to z = 0.10, so the tail bends to
// one side.
double tail(V3 p)
{
    static const std::array<V3, 7> points = {{{-0.66, 0.74, 0.0},
                                              {-0.90, 0.72, 0.02},
                                              {-1.08, 0.80, 0.05},
                                              {-1.19, 0.98, 0.08},
                                              {-1.19, 1.18, 0.10},
                                              {-1.10, 1.33, 0.10},
                                              {-0.98, 1.38, 0.08}}};
    double d = 1e9;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // Each segment ends with the radius the next one starts with, 0.075 falling to 0.051 over
        // six segments. Neighbours share the sphere at their joint, so a plain minimum joins them
        // without a step.
        const double r0 = 0.075 - 0.004 * static_cast<double>(i);
        d = std::min(d, roundCone(p, points[i], points[i + 1], r0, r0 - 0.004));
    }
    return d;
}

// Negative inside, positive outside, zero on the surface. Grid samples, vertex positions and
// normals all come from this one field, so a change of shape here carries through to all of them.
// Blending and stretching make it only roughly a distance away from the surface.
double cat(V3 p)
{
    double d = body(p);
    d = smoothUnion(d, head(p), 0.08);
    d = smoothUnion(d, legs(p), 0.08);
    return smoothUnion(d, tail(p), 0.06);
}

// Central differences, at the cost of six evaluations of cat(). The result points outward and
// keeps its length, which cellVertex() needs for its step; normals have to be normalized by the
// caller.
V3 gradient(V3 p)
{
    const double e = 1e-4;
    return V3{cat(p + V3{e, 0, 0}) - cat(p - V3{e, 0, 0}), cat(p + V3{0, e, 0}) - cat(p - V3{0, e, 0}),
              cat(p + V3{0, 0, e}) - cat(p - V3{0, 0, e})}
           * (0.5 / e);
}

// ---- surface nets ------------------------------------------------------------

struct Mesh {
    // The three vertex arrays run in parallel: one index names a position, its normal and its
    // texture coordinates. texCoords stays empty until mapTexture() fills it.
    std::vector<V3> positions;
    std::vector<V3> normals;
    std::vector<std::array<double, 2>> texCoords;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

struct Grid {
    V3 origin;
    double step;
    int nx, ny, nz;  // samples per axis
    std::vector<double> values;

    // x runs fastest, then y, then z, the same order as in cell(). With nx = 4 and ny = 3, sample
    // (1, 2, 1) is at (1 * 3 + 2) * 4 + 1 = 21. There is no range check.
    double at(int i, int j, int k) const { return values[(static_cast<std::size_t>(k) * ny + j) * nx + i]; }
    V3 point(int i, int j, int k) const { return origin + V3{i * step, j * step, k * step}; }
    // Doubles as the key of the grid cell whose lowest corner is this sample.
    std::size_t cell(int i, int j, int k) const { return (static_cast<std::size_t>(k) * ny + j) * nx + i; }
};

Grid sample(V3 lo, V3 hi, double step)
{
    Grid g{lo, step, 0, 0, 0, {}};
    // Rounding up covers the whole box, and n intervals need n + 1 samples. A width of 2.65 at
    // step 0.02 gives 132.5, so 133 intervals and 134 samples, the last one slightly past hi.
    g.nx = static_cast<int>(std::ceil((hi.x - lo.x) / step)) + 1;
    g.ny = static_cast<int>(std::ceil((hi.y - lo.y) / step)) + 1;
    g.nz = static_cast<int>(std::ceil((hi.z - lo.z) / step)) + 1;
    g.values.resize(static_cast<std::size_t>(g.nx) * g.ny * g.nz);
    for (int k = 0; k < g.nz; ++k)
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i)
                g.values[g.cell(i, j, k)] = cat(g.point(i, j, k));
    return g;
}

// The surface point of a cell: the mean of its edge crossings, pulled onto
// the surface along the gradient.
V3 cellVertex(const Grid& g, int i, int j, int k)
{
    // The bits of a corner's number are its x, y and z offsets. Edges join corners that differ in
    // one bit: four along x, then four along y, then four along z.
    static const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    V3 sum{0, 0, 0};
    int count = 0;
    for (const auto& e : edges) {
        const int* a = corners[e[0]];
        const int* b = corners[e[1]];
        const double fa = g.at(i + a[0], j + a[1], k + a[2]);
        const double fb = g.at(i + b[0], j + b[1], k + b[2]);
        // Zero counts as outside, as in polygonise(); the two tests must agree. Skipping equal
        // signs also keeps fa - fb away from zero in the division below.
        if ((fa < 0) == (fb < 0))
            continue;
        // Linear interpolation to the zero: fa = -0.01 and fb = 0.03 give s = 0.25, a quarter of
        // the way from pa to pb.
        const double s = fa / (fa - fb);
        const V3 pa = g.point(i + a[0], j + a[1], k + a[2]);
        const V3 pb = g.point(i + b[0], j + b[1], k + b[2]);
        sum = sum + pa + (pb - pa) * s;
        ++count;
    }
    // count is at least 1 because polygonise() asks only for cells that touch a crossing edge.
    // Calling this for another cell would divide by zero.
    V3 p = sum * (1.0 / count);
    for (int iteration = 0; iteration < 3; ++iteration) {
        const V3 n = gradient(p);
        // A Newton step: the field divided by the gradient's length is the estimated distance, and
        // dividing by the squared length also normalizes n. The point is not held inside its cell.
        p = p - n * (cat(p) / dot(n, n));
    }
    return p;
}

const double kAxisY = 0.55;  // the long axis of the texture cylinder (z = 0)

std::array<double, 2> cylinderTexCoord(V3 p, double xMin, double xMax)
{
    const double angle = std::atan2(p.z, p.y - kAxisY);  // +-pi under the belly
    // The back is at s = 0.5, the +z flank near 0.75 and the -z flank near 0.25; the belly is
    // where 0 meets 1. The second coordinate runs from 0 at xMin to 1 at xMax, which must differ.
    return {angle / (2.0 * kPi) + 0.5, (p.x - xMin) / (xMax - xMin)};
}

Mesh polygonise(const Grid& g)
{
    Mesh mesh;
    // Up to four cells around an edge meet here again for other edges, so each cell's vertex is
    // built on first use and then shared. Without this the quads would not be connected.
    std::unordered_map<std::size_t, std::uint32_t> vertexOfCell;
    auto vertex = [&](int i, int j, int k) {
        const std::size_t key = g.cell(i, j, k);
        const auto found = vertexOfCell.find(key);
        if (found != vertexOfCell.end())
            return found->second;
        const V3 p = cellVertex(g, i, j, k);
        const auto index = static_cast<std::uint32_t>(mesh.positions.size());
        mesh.positions.push_back(p);
        mesh.normals.push_back(normalized(gradient(p)));
        vertexOfCell.emplace(key, index);
        return index;
    };
    // One quad per grid edge that crosses the surface, joining the four cells
    // around it; it faces the edge's outside end.
    auto quad = [&](std::array<std::uint32_t, 4> q, V3 outward) {
        // All vertex() calls that fill q have finished before this body runs, so positions does
        // not grow while these references are in use.
        const V3& a = mesh.positions[q[0]];
        const V3& b = mesh.positions[q[1]];
        const V3& c = mesh.positions[q[2]];
        const V3& d = mesh.positions[q[3]];
        // The cross product of the diagonals gives a normal even if the four points are not in one
        // plane. Reversing the ring moves other vertices to places 0 and 2, which is why the split
        // below looks the positions up through q again.
        if (dot(cross(c - a, d - b), outward) < 0)
            std::reverse(q.begin(), q.end());
        // Split along the shorter diagonal.
        if (length(mesh.positions[q[0]] - mesh.positions[q[2]])
            <= length(mesh.positions[q[1]] - mesh.positions[q[3]])) {
            mesh.triangles.push_back({q[0], q[1], q[2]});
            mesh.triangles.push_back({q[0], q[2], q[3]});
        } else {
            mesh.triangles.push_back({q[0], q[1], q[3]});
            mesh.triangles.push_back({q[1], q[2], q[3]});
        }
    };
    // The margins keep the neighbours at -1 and +1 within the grid. Crossings on edges that start
    // in the outermost layer get no quad, so the surface must stay clear of the box or the mesh is
    // left with holes.
    for (int k = 1; k < g.nz - 1; ++k)
        for (int j = 1; j < g.ny - 1; ++j)
            for (int i = 1; i < g.nx - 1; ++i) {
                const bool inside = g.at(i, j, k) < 0;
                // If this sample is inside, the outside end lies in the positive axis direction,
                // otherwise in the negative one.
                const double sign = inside ? 1.0 : -1.0;
                // The four cells are listed as a ring around the edge, so that consecutive ones
                // share a face; any other order would give a self-crossing quad.
                if (inside != (g.at(i + 1, j, k) < 0))
                    quad({vertex(i, j - 1, k - 1), vertex(i, j, k - 1), vertex(i, j, k), vertex(i, j - 1, k)},
                         {sign, 0, 0});
                if (inside != (g.at(i, j + 1, k) < 0))
                    quad({vertex(i - 1, j, k - 1), vertex(i, j, k - 1), vertex(i, j, k), vertex(i - 1, j, k)},
                         {0, sign, 0});
                if (inside != (g.at(i, j, k + 1) < 0))
                    quad({vertex(i - 1, j - 1, k), vertex(i, j - 1, k), vertex(i, j, k), vertex(i - 1, j, k)},
                         {0, 0, sign});
            }
    return mesh;
}

// Cylindrical coordinates wrap under the belly; a triangle that straddles
// the wrap gets copies of its low-s corners with s + 1, so no triangle
// stretches across the whole texture (the texture repeats).
void mapTexture(Mesh& mesh)
{
    double xMin = 1e9, xMax = -1e9;
    for (const V3& p : mesh.positions) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
    }
    // Appends one entry per vertex, so this function must run once, after all vertices exist and
    // before the mesh is written or drawn.
    for (const V3& p : mesh.positions)
        mesh.texCoords.push_back(cylinderTexCoord(p, xMin, xMax));

    // Maps a vertex to its shifted copy, so that neighbouring triangles along the wrap share one
    // copy.
    std::unordered_map<std::uint32_t, std::uint32_t> wrapped;
    for (auto& triangle : mesh.triangles) {
        double sMin = 1e9, sMax = -1e9;
        for (std::uint32_t v : triangle) {
            sMin = std::min(sMin, mesh.texCoords[v][0]);
            sMax = std::max(sMax, mesh.texCoords[v][0]);
        }
        // Triangles are small against the cylinder, so a spread of half a turn or more means the
        // wrap lies between the corners. Corners at 0.98, 0.99 and 0.02 spread over 0.97; the last
        // is replaced by a copy at 1.02.
        if (sMax - sMin < 0.5)
            continue;
        for (std::uint32_t& v : triangle) {
            if (mesh.texCoords[v][0] >= 0.5)
                continue;
            auto found = wrapped.find(v);
            if (found == wrapped.end()) {
                const auto copy = static_cast<std::uint32_t>(mesh.positions.size());
                // The copy goes into all three arrays to keep them parallel. Only the index in
                // this triangle changes; triangles away from the wrap keep the original vertex.
                mesh.positions.push_back(mesh.positions[v]);
                mesh.normals.push_back(mesh.normals[v]);
                mesh.texCoords.push_back({mesh.texCoords[v][0] + 1.0, mesh.texCoords[v][1]});
                found = wrapped.emplace(v, copy).first;
            }
            v = found->second;
        }
    }
}

bool writePly(const Mesh& mesh, const char* path)
{
    std::FILE* out = std::fopen(path, "w");
    if (!out)
        return false;
    std::fprintf(out, "ply\nformat ascii 1.0\ncomment Corvale cat, generated by tools/make_cat\n");
    std::fprintf(out, "element vertex %zu\n", mesh.positions.size());
    // The order of these names is the order of the eight values on each vertex line below; change
    // both together. mapTexture() must have run, since every vertex line reads texCoords.
    for (const char* name : {"x", "y", "z", "nx", "ny", "nz", "s", "t"})
        std::fprintf(out, "property float %s\n", name);
    std::fprintf(out, "element face %zu\nproperty list uchar int vertex_indices\nend_header\n", mesh.triangles.size());
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const V3& p = mesh.positions[v];
        const V3& n = mesh.normals[v];
        const auto& st = mesh.texCoords[v];
        std::fprintf(out, "%.5f %.5f %.5f %.4f %.4f %.4f %.5f %.5f\n", p.x, p.y, p.z, n.x, n.y, n.z, st[0], st[1]);
    }
    for (const auto& t : mesh.triangles)
        std::fprintf(out, "3 %u %u %u\n", t[0], t[1], t[2]);
    // Closing flushes the text still buffered, so a failure at that point is reported as well.
    return std::fclose(out) == 0;
}

// ---- preview -------------------------------------------------------------------

struct Image {
    int width, height;
    std::vector<std::uint8_t> rgb;
    // View-space z for each pixel; the larger value is nearer to the viewer.
    std::vector<double> depth;
};

// Orthographic view: turned about y, then tilted about x; y up on screen.
V3 view(V3 p, double yaw, double pitch)
{
    // At yaw 0 the cat's +x points right on screen, and a negative yaw turns its head towards the
    // viewer. A positive pitch tips the top towards the viewer, a look from above; a negative one
    // shows the underside.
    const double cy = std::cos(yaw), sy = std::sin(yaw);
    const V3 a = {cy * p.x + sy * p.z, p.y, -sy * p.x + cy * p.z};
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    return {a.x, cp * a.y - sp * a.z, sp * a.y + cp * a.z};
}

void renderView(const Mesh& mesh, Image& image, int x0, int width, double yaw, double pitch)
{
    // The panel is 2.9 model units wide, so 640 pixels give about 221 pixels per unit.
    const double scale = width / 2.9;
    const V3 light = normalized({0.4, 0.8, 0.6});
    std::vector<V3> screen, normal;
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        // The subtracted point is near the middle of the cat; it becomes the centre of both the
        // rotation and the panel.
        const V3 p = view(mesh.positions[v] - V3{-0.1, 0.7, 0.0}, yaw, pitch);
        screen.push_back({x0 + width / 2.0 + p.x * scale, image.height / 2.0 - p.y * scale, p.z});
        normal.push_back(view(mesh.normals[v], yaw, pitch));
    }
    const V3 lightView = view(light, yaw, 0.0);
    for (const auto& t : mesh.triangles) {
        const V3 &a = screen[t[0]], &b = screen[t[1]], &c = screen[t[2]];
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Zero area is skipped too, which keeps the divisions by area below defined.
        if (area >= 0)  // y points down on screen: front faces have negative area
            continue;
        // Clipping to the panel's own columns keeps a wide view from drawing over its neighbour.
        const int xLo = std::max(x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int xHi = std::min(x0 + width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int yLo = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int yHi = std::min(image.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = yLo; y <= yHi; ++y)
            for (int x = xLo; x <= xHi; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                // Each weight is 1 at its own corner and 0 on the opposite side. Dividing by the
                // signed area makes the weights positive inside although the area is negative.
                const double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const double w2 = 1.0 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0)
                    continue;
                const double z = w0 * a.z + w1 * b.z + w2 * c.z;
                const std::size_t pixel = static_cast<std::size_t>(y) * image.width + x;
                // On a tie the triangle drawn first keeps the pixel, as happens along shared
                // edges.
                if (z <= image.depth[pixel])
                    continue;
                image.depth[pixel] = z;
                // A weighted mean of unit normals is shorter than 1, so it is normalized again
                // before shading.
                const V3 n = normalized(normal[t[0]] * w0 + normal[t[1]] * w1 + normal[t[2]] * w2);
                const double s =
                    w0 * mesh.texCoords[t[0]][0] + w1 * mesh.texCoords[t[1]][0] + w2 * mesh.texCoords[t[2]][0];
                const double u =
                    w0 * mesh.texCoords[t[0]][1] + w1 * mesh.texCoords[t[1]][1] + w2 * mesh.texCoords[t[2]][1];
                // 24 squares per turn is an even whole number, so the pattern continues across the
                // wrap: s = 0.02 falls into square 0 and s = 1.02 into square 24, both even.
                const bool checker = (static_cast<int>(std::floor(s * 24)) + static_cast<int>(std::floor(u * 24))) % 2;
                const double shade = 0.25 + 0.75 * std::max(0.0, dot(n, lightView));
                const double base[3] = {checker ? 0.95 : 0.75, checker ? 0.65 : 0.50, checker ? 0.35 : 0.30};
                for (int ch = 0; ch < 3; ++ch)
                    image.rgb[3 * pixel + ch] = static_cast<std::uint8_t>(std::min(255.0, 255.0 * base[ch] * shade));
            }
    }
}

bool writePreview(const Mesh& mesh, const char* path)
{
    const int viewWidth = 640;
    Image image{3 * viewWidth, 480, {}, {}};
    image.rgb.assign(static_cast<std::size_t>(image.width) * image.height * 3, 40);
    // Lower than any depth in the views, so the first triangle on a pixel passes the test.
    image.depth.assign(static_cast<std::size_t>(image.width) * image.height, -1e9);
    renderView(mesh, image, 0, viewWidth, 0.0, 0.0);               // from the side
    renderView(mesh, image, viewWidth, viewWidth, -0.7, 0.35);     // front three-quarter
    renderView(mesh, image, 2 * viewWidth, viewWidth, 2.4, -0.6);  // rear, from below
    return PngWriter::Bytes(image.width, image.height, 3, image.rgb.data()).tryWrite(path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_cat OUT.ply [PREVIEW.png]\n");
        return 2;
    }
    // The box leaves room around the whole cat: the tail reaches about x = -1.25, the nose 1.13,
    // the ears y = 1.46 and the paws just below 0. Enlarge it when a part grows. Halving the step
    // means about eight times as many samples.
    const Grid grid = sample({-1.40, -0.04, -0.45}, {1.25, 1.60, 0.45}, 0.02);
    Mesh mesh = polygonise(grid);
    mapTexture(mesh);
    std::printf("make_cat: %zu vertices, %zu triangles\n", mesh.positions.size(), mesh.triangles.size());
    if (!writePly(mesh, argv[1])) {
        std::fprintf(stderr, "make_cat: cannot write %s\n", argv[1]);
        return 1;
    }
    // The model has already been written at this point and stays in place if the preview fails.
    if (argc == 3 && !writePreview(mesh, argv[2])) {
        std::fprintf(stderr, "make_cat: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
