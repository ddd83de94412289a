/*
 * Builds the shapes that collision tests work on from a few points and a rounding radius: it boxes
 * them, moves, turns and sweeps them, and projects them on an axis. These operations leave their
 * source unchanged and hand back a copy or fill an output proxy. transformed() is turned() plus
 * the origin, while swept() wraps swept_into(), which does the hull work.
 */
#include "engine/physics/convex_proxy.h"

#include <algorithm>

namespace engine {

Rect2 ConvexProxy::aabb() const {
    if (count == 0) return {};
    Vec2 lo = points[0];
    Vec2 hi = points[0];
    for (int i = 1; i < count; ++i) {
        const Vec2 p = points[static_cast<size_t>(i)];
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The radius widens all four sides: a circle of radius 2 at (5, 5) gives position (3, 3) and
    // size (4, 4).
    const Vec2 r{radius, radius};
    return {lo - r, hi - lo + r * 2};
}

ConvexProxy ConvexProxy::translated(Vec2 offset) const {
    ConvexProxy out = *this;
    for (int i = 0; i < count; ++i) out.points[static_cast<size_t>(i)] += offset;
    return out;
}

ConvexProxy ConvexProxy::transformed(const Transform2D& xform) const {
    // xform(p) is basis_xform(p) + origin: the origin added last, as here.
    ConvexProxy out = turned(xform);
    for (int i = 0; i < count; ++i) out.points[static_cast<size_t>(i)] += xform.origin;
    return out;
}

ConvexProxy ConvexProxy::turned(const Transform2D& xform) const {
    ConvexProxy out = *this;
    for (int i = 0; i < count; ++i) {
        out.points[static_cast<size_t>(i)] = xform.basis_xform(points[static_cast<size_t>(i)]);
    }
    // The rounding stays circular, so the larger factor wins, and abs() keeps a negative scale
    // from giving a negative radius: radius 3 under scale (1, -2) becomes 6.
    const Vec2 s = xform.scale().abs();
    out.radius = radius * std::max(s.x, s.y);
    return out;
}

namespace {

real_t turn(Vec2 o, Vec2 a, Vec2 b) { return (a - o).cross(b - o); }

}  // namespace

ConvexProxy ConvexProxy::swept(Vec2 motion) const {
    ConvexProxy out;
    swept_into(motion, out);
    return out;
}

void ConvexProxy::swept_into(Vec2 motion, ConvexProxy& out) const {
    if (motion.length_squared() < 1e-12f) {
        out = *this;
        return;
    }
    // Andrew's monotone chain over the points at both ends of the motion.
    std::array<Vec2, MAX_POINTS * 2> pts;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        pts[static_cast<size_t>(n++)] = points[static_cast<size_t>(i)];
        pts[static_cast<size_t>(n++)] = points[static_cast<size_t>(i)] + motion;
    }
    std::sort(pts.begin(), pts.begin() + n, [](Vec2 a, Vec2 b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::array<Vec2, MAX_POINTS * 4> hull;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && turn(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)],
                              pts[static_cast<size_t>(i)]) <= 0) {
            --k;
        }
        hull[static_cast<size_t>(k++)] = pts[static_cast<size_t>(i)];
    }
    // Starts at n - 2 because the last sorted point already ends the first chain; `lower` stops
    // this pass from popping points of that chain.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && turn(hull[static_cast<size_t>(k - 2)],
                                  hull[static_cast<size_t>(k - 1)],
                                  pts[static_cast<size_t>(i)]) <= 0) {
            --k;
        }
        hull[static_cast<size_t>(k++)] = pts[static_cast<size_t>(i)];
    }
    out.radius = radius;
    out.blocked = blocked;
    // The second pass ends on the starting point again, and k - 1 drops that repeat: one point
    // swept by (10, 0) leaves k = 3 and yields a two-point capsule.
    const int hull_count = std::min(std::max(1, k - 1), static_cast<int>(MAX_POINTS));
    for (int i = 0; i < hull_count; ++i) out.points[static_cast<size_t>(i)] = hull[static_cast<size_t>(i)];
    out.count = hull_count;
}

// `axis` must have unit length: the dot products scale with it, but the radius is added as plain
// pixels.
void ConvexProxy::project(Vec2 axis, real_t& lo, real_t& hi) const {
    lo = hi = axis.dot(points[0]);
    for (int i = 1; i < count; ++i) {
        const real_t d = axis.dot(points[static_cast<size_t>(i)]);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    lo -= radius;
    hi += radius;
}

}  // namespace engine
