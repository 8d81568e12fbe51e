/*
 * Checks PolygonTriangulator on fixed shapes, random star-shaped polygons, polygons without an
 * exact cut and one of 200004 corners. Shapes start as plane coordinates or plain corner lists;
 * Place moves the plane ones into space, and Triangulate answers with corner indices. Simple
 * polygons are judged by ExpectExactCover, which does its own geometry in double, the rest by the
 * number of triangles and the two counters. Each polygon gets a new triangulator, so the counters
 * speak of that polygon alone.
 */
#include "PolygonTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Points = std::vector<float>;  // x y z of each corner

struct Vec {
    double x, y, z;
};

Vec At(const Points& p, std::uint32_t i) { return {p[3 * i], p[3 * i + 1], p[3 * i + 2]}; }
Vec Minus(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Twice the vector area of the polygon (its Newell normal).
Vec NewellNormal(const Points& p)
{
    // Each term depends on the origin, but around a closed loop those parts cancel, so moving the
    // polygon leaves the sum unchanged up to rounding. The modulo joins the last corner to the
    // first.
    Vec n{0, 0, 0};
    const std::uint32_t count = std::uint32_t(p.size() / 3);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Vec c = Cross(At(p, i), At(p, (i + 1) % count));
        n = {n.x + c.x, n.y + c.y, n.z + c.z};
    }
    return n;
}

// Whether point q, in the polygon's plane, lies inside it: crossings of a
// ray in the plane's two dominant axes.
bool Inside(const Points& p, Vec normal, Vec q)
{
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    // Dropping the axis where the normal is largest keeps the projection from collapsing to a
    // line. A polygon in the xy plane has the normal (0, 0, n), so drop is 2 and u, w are x, y.
    const int drop = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
    auto u = [&](Vec v) { return drop == 0 ? v.y : v.x; };
    auto w = [&](Vec v) { return drop == 2 ? v.y : v.z; };
    bool inside = false;
    const std::uint32_t count = std::uint32_t(p.size() / 3);
    for (std::uint32_t i = 0, j = count - 1; i < count; j = i++) {
        const Vec a = At(p, i), b = At(p, j);
        // The first test takes only edges whose ends lie on different sides of the ray. A corner
        // exactly on it is thus not counted twice, and an edge along it is passed over before w(b)
        // - w(a) could divide by zero.
        if ((w(a) > w(q)) != (w(b) > w(q)) && u(q) < (u(b) - u(a)) * (w(q) - w(a)) / (w(b) - w(a)) + u(a))
            inside = !inside;
    }
    return inside;
}

// Every triangle has the polygon's front and lies inside it, and together
// they have its area.
void ExpectExactCover(const Points& polygon, const std::vector<std::uint32_t>& triangles)
{
    const std::size_t corners = polygon.size() / 3;
    ASSERT_EQ(triangles.size(), 3 * (corners - 2));
    const Vec normal = NewellNormal(polygon);
    const double area = std::sqrt(Dot(normal, normal)) / 2;
    double sum = 0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(triangles[t + k], corners);
        const Vec a = At(polygon, triangles[t]), b = At(polygon, triangles[t + 1]), c = At(polygon, triangles[t + 2]);
        const Vec n = Cross(Minus(b, a), Minus(c, a));
        // Both vectors are twice an area long, so the tolerance grows with the square of the area.
        // It lets pass slivers that rounding has turned over.
        EXPECT_GE(Dot(n, normal), -1e-9 * area * area) << "triangle " << t / 3 << " is turned over";
        sum += std::sqrt(Dot(n, n)) / 2;
        const Vec centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        // The centre of a triangle with almost no area lies at an edge, where Inside could answer
        // either way, so such triangles count in the sum alone.
        if (std::sqrt(Dot(n, n)) > 1e-6 * area) {
            EXPECT_TRUE(Inside(polygon, normal, centre)) << "triangle " << t / 3 << " lies outside";
        }
    }
    // Areas are added without sign: with the centres inside, an overlap makes the sum too large
    // and a gap makes it too small.
    EXPECT_NEAR(sum, area, 1e-4 * area);
}

// Plane points (x, y) placed in space: turned about two axes, moved away
// from the origin.
Points Place(const std::vector<double>& xy, double tilt, double turn, Vec offset)
{
    Points p;
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        const double x = xy[i], y = xy[i + 1];
        // First a turn about x by tilt, then one about y by turn. Both are rigid, so the area and
        // the order of the corners survive.
        const double y1 = y * std::cos(tilt), z1 = y * std::sin(tilt);
        const double x2 = x * std::cos(turn) + z1 * std::sin(turn), z2 = -x * std::sin(turn) + z1 * std::cos(turn);
        p.insert(p.end(), {float(x2 + offset.x), float(y1 + offset.y), float(z2 + offset.z)});
    }
    return p;
}

std::vector<double> Reversed(const std::vector<double>& xy)
{
    std::vector<double> out;
    // Steps back by pairs, so that x stays before y: {0, 0, 3, 0, 3, 3} becomes {3, 3, 3, 0, 0,
    // 0}.
    for (std::size_t i = xy.size(); i >= 2; i -= 2)
        out.insert(out.end(), {xy[i - 2], xy[i - 1]});
    return out;
}

std::vector<double> Star(int points, double inner, double outer)
{
    std::vector<double> xy;
    for (int i = 0; i < 2 * points; ++i) {
        // Even corners lie on the outer radius and odd ones on the inner; with 8 points that is 16
        // corners, 22.5 degrees apart.
        const double angle = M_PI * i / points, r = i % 2 ? inner : outer;
        xy.insert(xy.end(), {r * std::cos(angle), r * std::sin(angle)});
    }
    return xy;
}

// A 3 by 3 square with a notch 1 wide and 2 deep, so its area is 9 - 2 = 7; the corners (2, 1) and
// (1, 1) are reflex.
const std::vector<double> kU = {0, 0, 3, 0, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3};

struct ShapeCase {
    const char* name;
    Points polygon;
};

TEST(PolygonTriangulator, ConcavePolygonsAreCoveredExactlyInAnyPlaneAndWinding)
{
    const ShapeCase cases[] = {
        {"U, counter-clockwise", Place(kU, 0, 0, {0, 0, 0})},
        {"U, clockwise", Place(Reversed(kU), 0, 0, {0, 0, 0})},
        {"U, clockwise, tilted and far away", Place(Reversed(kU), 1.1, 0.4, {1000, -250, 75})},
        {"8-point star off the origin", Place(Star(8, 0.4, 1), 0, 0, {5, 3, 0})},
        {"8-point star, clockwise, on its side", Place(Reversed(Star(8, 0.4, 1)), M_PI / 2, 0.3, {-40, 2, 9})},
        {"convex quad", Place({0, 0, 2, 0, 2, 1, 0, 1}, 0.2, 0.2, {1, 1, 1})},
        {"concave quad (dart)", Place({0, 0, 2, 1, 0, 2, 0.5, 1}, 0, 0, {0, 0, 0})},
        {"dart starting at its reflex corner", Place({0.5, 1, 0, 0, 2, 1, 0, 2}, 0, 0, {0, 0, 0})},
        {"corner on a straight edge", Place({0, 0, 1, 0, 2, 0, 2, 2, 0, 2}, 0, 0, {0, 0, 0})},
        {"comb of 50 teeth",
         [] {
             // Has 1 + 50 * 4 + 3 = 204 corners. The outline runs right along the teeth and back
             // left below them, which is clockwise until Reversed turns it round.
             std::vector<double> xy{0, 0};
             for (int i = 0; i < 50; ++i)
                 xy.insert(xy.end(), {2.0 * i + 1, 0, 2.0 * i + 1, 5, 2.0 * i + 2, 5, 2.0 * i + 2, 0.5});
             xy.insert(xy.end(), {101, 0, 101, -1, 0, -1});
             return Place(Reversed(xy), 0.5, 0.5, {3, 3, 3});
         }()},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonTriangulator triangulator;
        std::vector<std::uint32_t> triangles;
        triangulator.Triangulate(c.polygon.data(), c.polygon.size() / 3, triangles);
        ExpectExactCover(c.polygon, triangles);
        EXPECT_EQ(triangulator.NotSimple(), 0u);
        EXPECT_EQ(triangulator.OverWorkBound(), 0u);
    }
}

TEST(PolygonTriangulator, RandomStarShapedPolygonsAreCoveredExactly)
{
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> radius(0.1, 1.0), jitter(0, 1), angle(0, 2 * M_PI), far(-500, 500);
    std::uniform_int_distribution<int> corners(5, 60);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = corners(random);
        // Every corner in a sector of its own, seen from the centre: the
        // polygon is star-shaped, and so simple.
        std::vector<double> xy;
        for (int i = 0; i < n; ++i) {
            // The factor 0.9 keeps neighbours at least a tenth of a sector apart. With 5 corners
            // they are at most 1.9 * 72 = 136.8 degrees apart, below 180, so the centre stays
            // inside.
            const double a = 2 * M_PI * (i + 0.9 * jitter(random)) / n, r = radius(random);
            xy.insert(xy.end(), {r * std::cos(a), r * std::sin(a)});
        }
        if (trial % 2)
            xy = Reversed(xy);
        const Points polygon = Place(xy, angle(random), angle(random), {far(random), far(random), far(random)});
        SCOPED_TRACE("trial " + std::to_string(trial) + ", " + std::to_string(n) + " corners");
        PolygonTriangulator triangulator;
        std::vector<std::uint32_t> triangles;
        triangulator.Triangulate(polygon.data(), polygon.size() / 3, triangles);
        ExpectExactCover(polygon, triangles);
        // A fatal check in ExpectExactCover leaves only that function, so the loop has to stop
        // itself at the first failing trial.
        if (HasFailure())
            return;
    }
}

// Polygons that have no exact triangulation still get corners - 2
// triangles of their own corners, and the crossing ones are counted.
TEST(PolygonTriangulator, PolygonsWithoutAnExactCutGetAFan)
{
    struct Case {
        const char* name;
        Points polygon;
        std::size_t notSimple;
    };
    // The second bow tie's two halves cancel to a zero normal. The pentagram turns the same way at
    // each corner, so looking for reflex corners alone would not show that it crosses itself.
    // Points(18, 1.5f) is six equal corners; with braces it would be two numbers.
    const Case cases[] = {
        {"bow tie", Place({0, 0, 2, 2, 2, 0, 0, 1}, 0, 0, {0, 0, 0}), 1},
        {"bow tie of no area", Place({0, 0, 1, 1, 1, 0, 0, 1}, 0, 0, {0, 0, 0}), 1},
        {"pentagram drawn in one stroke",
         Place({0, 1, 0.59, -0.81, -0.95, 0.31, 0.95, 0.31, -0.59, -0.81}, 0, 0, {2, 0, 0}), 1},
        {"corners on one line", Place({0, 0, 1, 0, 2, 0, 3, 0, 4, 0}, 0.3, 0, {0, 0, 0}), 0},
        {"one corner repeated", Points(18, 1.5f), 0},
        {"not a number", Points{0, 0, 0, 1, 0, 0, NAN, 1, 0, 0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PolygonTriangulator triangulator;
        std::vector<std::uint32_t> triangles;
        const std::size_t corners = c.polygon.size() / 3;
        triangulator.Triangulate(c.polygon.data(), corners, triangles);
        ASSERT_EQ(triangles.size(), 3 * (corners - 2));
        for (std::uint32_t t : triangles)
            EXPECT_LT(t, corners);
        EXPECT_EQ(triangulator.NotSimple(), c.notSimple);
    }
}

// A polygon of very many corners is cut within the work bound, partly as a
// fan, and counted; its triangles are still corners - 2.
TEST(PolygonTriangulator, AHugeConcavePolygonStaysWithinItsWork)
{
    std::vector<double> xy{0, 0};
    const int teeth = 50000;
    // The same comb as above with 1 + 50000 * 4 + 3 = 200004 corners, nearly half of them reflex.
    // Its coordinates stay below 2^24, so float holds them exactly.
    for (int i = 0; i < teeth; ++i)
        xy.insert(xy.end(), {2.0 * i + 1, 0, 2.0 * i + 1, 5, 2.0 * i + 2, 5, 2.0 * i + 2, 0.5});
    xy.insert(xy.end(), {2.0 * teeth + 1, 0, 2.0 * teeth + 1, -1, 0, -1});
    const Points polygon = Place(Reversed(xy), 0, 0, {0, 0, 0});
    PolygonTriangulator triangulator;
    std::vector<std::uint32_t> triangles;
    triangulator.Triangulate(polygon.data(), polygon.size() / 3, triangles);
    EXPECT_EQ(triangles.size(), 3 * (polygon.size() / 3 - 2));
    // Either counter may take the polygon, but only one of them, and once.
    EXPECT_EQ(triangulator.OverWorkBound() + triangulator.NotSimple(), 1u);
}

}  // namespace
