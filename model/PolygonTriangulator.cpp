#include "PolygonTriangulator.h"

#include <cmath>

namespace {

// Twice the signed area of a b c: positive when they turn left.
double Orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Sign changes in a cyclic run of values, zeros passed over.
template <typename Value>
int SignChanges(std::size_t count, Value value)
{
    int changes = 0;
    int first = 0, last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = value(i);
        const int sign = v > 0 ? 1 : v < 0 ? -1 : 0;
        if (sign == 0)
            continue;
        if (first == 0)
            first = sign;
        else if (sign != last)
            ++changes;
        last = sign;
    }
    return changes + (first != 0 && last != first);
}

}  // namespace

void PolygonTriangulator::Triangulate(const float* positions, std::size_t count, std::vector<std::uint32_t>& triangles)
{
    const std::size_t start = triangles.size();
    if (count == 3) {
        triangles.insert(triangles.end(), {0, 1, 2});
        return;
    }
    if (!Project(positions, count)) {
        // No area in all, though some of its corners span one: the polygon
        // folds over itself.
        m_notSimple += SpansArea(positions, count);
        Fan(0, count, m_corners, triangles);
        return;
    }
    if (Convex(count)) {
        Fan(0, count, m_corners, triangles);
        return;
    }
    const std::size_t budget = kBaseTests + kTestsPerCorner * count;
    if (Crosses(count, budget) || !ClipEars(count, triangles)) {
        ++m_notSimple;
        triangles.resize(start);
        for (std::size_t i = 0; i < count; ++i) {
            m_corners[i].prev = std::uint32_t(i == 0 ? count - 1 : i - 1);
            m_corners[i].next = std::uint32_t(i + 1 == count ? 0 : i + 1);
        }
        Fan(0, count, m_corners, triangles);
    }
}

bool PolygonTriangulator::SpansArea(const float* positions, std::size_t count)
{
    for (std::size_t i = 1; i + 1 < count; ++i) {
        double cross[3];
        const float* o = positions;
        const float* a = positions + 3 * i;
        const float* b = a + 3;
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            cross[axis] = (double(a[u]) - o[u]) * (double(b[v]) - o[v]) - (double(a[v]) - o[v]) * (double(b[u]) - o[u]);
        }
        if (std::fabs(cross[0]) > 0.0 || std::fabs(cross[1]) > 0.0 || std::fabs(cross[2]) > 0.0)
            return true;
    }
    return false;
}

// The corners in the polygon's plane, relative to the first, turning
// counter-clockwise; false when the polygon has no area or no plane.
bool PolygonTriangulator::Project(const float* positions, std::size_t count)
{
    m_corners.resize(count);
    double normal[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        const float* p = positions + 3 * i;
        const float* q = positions + 3 * (i + 1 == count ? 0 : i + 1);
        for (int axis = 0; axis < 3; ++axis) {
            const int a = (axis + 1) % 3, b = (axis + 2) % 3;
            normal[axis] += (double(p[a]) - q[a]) * (double(p[b]) + q[b]);
        }
        m_corners[i].prev = std::uint32_t(i == 0 ? count - 1 : i - 1);
        m_corners[i].next = std::uint32_t(i + 1 == count ? 0 : i + 1);
    }
    int dominant = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (std::fabs(normal[axis]) > std::fabs(normal[dominant]))
            dominant = axis;
    if (!(std::fabs(normal[dominant]) > 0.0) || !std::isfinite(normal[dominant]))
        return false;
    const int u = (dominant + 1) % 3, v = (dominant + 2) % 3;
    const double flip = normal[dominant] > 0.0 ? 1.0 : -1.0;
    for (std::size_t i = 0; i < count; ++i) {
        m_corners[i].x = flip * (double(positions[3 * i + u]) - positions[u]);
        m_corners[i].y = double(positions[3 * i + v]) - positions[v];
    }
    return true;
}

// Every corner turns left, and the edges go round once: their x and y
// each change sign twice at most.
bool PolygonTriangulator::Convex(std::size_t count) const
{
    for (std::size_t i = 0; i < count; ++i)
        if (!(Turn(std::uint32_t(i)) > 0.0))
            return false;
    if (count == 4)
        return true;  // four left turns cannot go round twice
    const auto& c = m_corners;
    return SignChanges(count, [&](std::size_t i) { return c[c[i].next].x - c[i].x; }) <= 2
           && SignChanges(count, [&](std::size_t i) { return c[c[i].next].y - c[i].y; }) <= 2;
}

// Whether two edges that share no corner cross each other properly; false
// too when checking every pair would take more than the budget.
bool PolygonTriangulator::Crosses(std::size_t count, std::size_t budget) const
{
    if (count * (count - 3) / 2 > budget)
        return false;
    const auto& c = m_corners;
    for (std::size_t i = 0; i < count; ++i) {
        const Corner& a = c[i];
        const Corner& b = c[a.next];
        for (std::size_t j = i + 2; j < count; ++j) {
            if (i == 0 && j + 1 == count)
                continue;  // the edge before the first
            const Corner& p = c[j];
            const Corner& q = c[p.next];
            const double s1 = Orient(a.x, a.y, b.x, b.y, p.x, p.y);
            const double s2 = Orient(a.x, a.y, b.x, b.y, q.x, q.y);
            const double s3 = Orient(p.x, p.y, q.x, q.y, a.x, a.y);
            const double s4 = Orient(p.x, p.y, q.x, q.y, b.x, b.y);
            if (((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0)))
                return true;
        }
    }
    return false;
}

double PolygonTriangulator::Turn(std::uint32_t corner) const
{
    const Corner& c = m_corners[corner];
    const Corner& p = m_corners[c.prev];
    const Corner& n = m_corners[c.next];
    return Orient(p.x, p.y, c.x, c.y, n.x, n.y);
}

// No corner that turns the wrong way lies in the triangle of the corner and
// its neighbours, or on its edges (a corner at the same place as one of the
// three is no obstacle). Corners that turn left cannot lie there.
bool PolygonTriangulator::IsEar(std::uint32_t corner, std::size_t& tests, bool allowFlat) const
{
    const double turn = Turn(corner);
    if (!(turn > 0.0) && !(allowFlat && turn == 0.0))
        return false;
    const Corner& b = m_corners[corner];
    const Corner& a = m_corners[b.prev];
    const Corner& c = m_corners[b.next];
    for (std::uint32_t r : m_reflex) {
        ++tests;
        if (r == corner || r == b.prev || r == b.next)
            continue;
        const Corner& p = m_corners[r];
        if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y))
            continue;
        if (Orient(a.x, a.y, b.x, b.y, p.x, p.y) >= 0 && Orient(b.x, b.y, c.x, c.y, p.x, p.y) >= 0
            && Orient(c.x, c.y, a.x, a.y, p.x, p.y) >= 0)
            return false;
    }
    return true;
}

// False when no ear is left before the polygon is cut up: it is not simple.
bool PolygonTriangulator::ClipEars(std::size_t count, std::vector<std::uint32_t>& triangles)
{
    m_reflex.clear();
    for (std::size_t i = 0; i < count; ++i)
        if (!(Turn(std::uint32_t(i)) > 0.0))
            m_reflex.push_back(std::uint32_t(i));
    const std::size_t budget = kBaseTests + kTestsPerCorner * count;
    std::size_t tests = 0;
    std::size_t left = count;
    std::uint32_t corner = 0;
    std::size_t tried = 0;  // corners tried since the last ear
    bool allowFlat = false;
    while (left > 3) {
        if (tests > budget) {
            ++m_overWorkBound;
            Fan(corner, left, m_corners, triangles);
            return true;
        }
        if (IsEar(corner, tests, allowFlat)) {
            const std::uint32_t prev = m_corners[corner].prev;
            Clip(corner, triangles);
            corner = prev;
            --left;
            tried = 0;
            allowFlat = false;
            continue;
        }
        corner = m_corners[corner].next;
        if (++tried < left)
            continue;
        // A whole round without an ear: corners without a turn may be cut
        // off (they leave a triangle without area); failing that, give up.
        if (allowFlat)
            return false;
        allowFlat = true;
        tried = 0;
    }
    Fan(corner, 3, m_corners, triangles);
    return true;
}

void PolygonTriangulator::Clip(std::uint32_t corner, std::vector<std::uint32_t>& triangles)
{
    Corner& c = m_corners[corner];
    triangles.insert(triangles.end(), {c.prev, corner, c.next});
    m_corners[c.prev].next = c.next;
    m_corners[c.next].prev = c.prev;
    // A corner no longer turning the wrong way stays convex: clipping an ear
    // only narrows its neighbours' angles.
    for (std::size_t i = 0; i < m_reflex.size();) {
        const std::uint32_t r = m_reflex[i];
        if (r == corner || ((r == c.prev || r == c.next) && Turn(r) > 0.0)) {
            m_reflex[i] = m_reflex.back();
            m_reflex.pop_back();
        } else {
            ++i;
        }
    }
}

void PolygonTriangulator::Fan(std::uint32_t first, std::size_t count, const std::vector<Corner>& corners,
                              std::vector<std::uint32_t>& triangles)
{
    std::uint32_t b = corners[first].next;
    for (std::size_t i = 2; i < count; ++i) {
        const std::uint32_t c = corners[b].next;
        triangles.insert(triangles.end(), {first, b, c});
        b = c;
    }
}
