#include "engine/physics/collision_solver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool direction_blocked(Vec2 n, uint8_t blocked) {
    if (blocked == 0) return false;
    constexpr real_t CARDINAL = 0.999f;
    if ((blocked & BLOCKED_LEFT) && n.x < -CARDINAL) return true;
    if ((blocked & BLOCKED_RIGHT) && n.x > CARDINAL) return true;
    if ((blocked & BLOCKED_UP) && n.y < -CARDINAL) return true;
    if ((blocked & BLOCKED_DOWN) && n.y > CARDINAL) return true;
    return false;
}

// The unit axes already tested between two proxies. An axis equal or opposite to one of them
// projects both proxies onto the same intervals (mirrored), so testing it again changes
// nothing: a box's opposite sides, a tile's sides along a box's. Left unset past `count`.
struct UnitAxes {
    static constexpr int CAPACITY = ConvexProxy::MAX_POINTS * 2;
    int count = 0;
    real_t x[CAPACITY];
    real_t y[CAPACITY];

    // Whether `n` (or -n) was tested; if not, remembers it.
    bool seen(Vec2 n) {
        for (int i = 0; i < count; ++i) {
            if ((x[i] == n.x && y[i] == n.y) || (x[i] == -n.x && y[i] == -n.y)) return true;
        }
        if (count < CAPACITY) {
            x[count] = n.x;
            y[count] = n.y;
            ++count;
        }
        return false;
    }
};

struct AxisResult {
    real_t best_overlap = std::numeric_limits<real_t>::max();
    Vec2 best_normal{0, -1};
    bool any_axis = false;
    bool any_allowed = false;
    // The smallest overlap over every axis, blocked or not.
    real_t raw_overlap = std::numeric_limits<real_t>::max();
    Vec2 raw_normal{0, -1};
    bool separated = false;
    real_t separation = -std::numeric_limits<real_t>::max();
    Vec2 separation_normal{0, -1};
    // Stop at the first separating axis (only whether the cores overlap is wanted).
    bool stop_when_separated = false;
    UnitAxes tested;
};

void project_core(const ConvexProxy& p, Vec2 n, real_t& lo, real_t& hi) {
    lo = hi = n.dot(p.points[0]);
    for (int i = 1; i < p.count; ++i) {
        const real_t d = n.dot(p.points[static_cast<size_t>(i)]);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// Tests one axis on the cores (radius excluded); `axis` need not be unit length.
void test_axis(Vec2 axis, const ConvexProxy& a, const ConvexProxy& b, AxisResult& r) {
    const real_t len2 = axis.length_squared();
    if (len2 < 1e-12f) return;
    const Vec2 n = axis / std::sqrt(len2);
    if (r.tested.seen(n)) return;
    real_t a_lo = 0, a_hi = 0, b_lo = 0, b_hi = 0;
    project_core(a, n, a_lo, a_hi);
    project_core(b, n, b_lo, b_hi);
    r.any_axis = true;
    // Moving `a` along +n by (b_hi - a_lo) or along -n by (a_hi - b_lo) separates the cores.
    const real_t plus = b_hi - a_lo;
    const real_t minus = a_hi - b_lo;
    if (plus <= 0 || minus <= 0) {
        r.separated = true;
        const real_t gap = plus <= 0 ? -plus : -minus;
        if (gap > r.separation) {
            r.separation = gap;
            r.separation_normal = plus <= 0 ? n : -n;
        }
        return;
    }
    if (plus < r.raw_overlap) {
        r.raw_overlap = plus;
        r.raw_normal = n;
    }
    if (minus < r.raw_overlap) {
        r.raw_overlap = minus;
        r.raw_normal = -n;
    }
    if (!direction_blocked(n, b.blocked) && plus < r.best_overlap) {
        r.best_overlap = plus;
        r.best_normal = n;
        r.any_allowed = true;
    }
    if (!direction_blocked(-n, b.blocked) && minus < r.best_overlap) {
        r.best_overlap = minus;
        r.best_normal = -n;
        r.any_allowed = true;
    }
}

void add_axes(const ConvexProxy& p, const ConvexProxy& a, const ConvexProxy& b, AxisResult& r) {
    if (p.count == 2) {
        const Vec2 d = p.points[1] - p.points[0];
        test_axis({-d.y, d.x}, a, b, r);
        test_axis(d, a, b, r);
        return;
    }
    for (int i = 0; i < p.count && !(r.stop_when_separated && r.separated); ++i) {
        const Vec2 e = p.points[static_cast<size_t>((i + 1) % p.count)] - p.points[static_cast<size_t>(i)];
        test_axis({-e.y, e.x}, a, b, r);
    }
}

Vec2 closest_on_segment(Vec2 p, Vec2 s0, Vec2 s1) {
    const Vec2 d = s1 - s0;
    const real_t len2 = d.length_squared();
    if (len2 < 1e-12f) return s0;
    const real_t t = std::clamp((p - s0).dot(d) / len2, real_t(0), real_t(1));
    return s0 + d * t;
}

// Smallest distance between separated cores: over every vertex of one and edge of the other.
void core_distance(const ConvexProxy& a, const ConvexProxy& b, real_t& dist, Vec2& normal) {
    real_t best = std::numeric_limits<real_t>::max();
    Vec2 best_a, best_b;
    auto visit = [&](const ConvexProxy& verts, const ConvexProxy& edges, bool verts_are_a) {
        const int edge_count = edges.count == 1 ? 1 : (edges.count == 2 ? 1 : edges.count);
        for (int i = 0; i < verts.count; ++i) {
            const Vec2 p = verts.points[static_cast<size_t>(i)];
            for (int j = 0; j < edge_count; ++j) {
                const Vec2 s0 = edges.points[static_cast<size_t>(j)];
                const Vec2 s1 = edges.points[static_cast<size_t>((j + 1) % edges.count)];
                const Vec2 q = closest_on_segment(p, s0, s1);
                const real_t d2 = (p - q).length_squared();
                if (d2 < best) {
                    best = d2;
                    best_a = verts_are_a ? p : q;
                    best_b = verts_are_a ? q : p;
                }
            }
        }
    };
    visit(a, b, true);
    visit(b, a, false);
    dist = std::sqrt(best);
    const Vec2 d = best_a - best_b;
    normal = dist > 1e-6f ? d / dist : Vec2{0, -1};
}

// proxy_penetration for two boxes: the four ways out, with the same blocked-face rules.
Penetration box_penetration(const Rect2& a, const Rect2& b, uint8_t blocked) {
    const real_t ways[4] = {b.end().x - a.position.x, a.end().x - b.position.x,
                            b.end().y - a.position.y, a.end().y - b.position.y};
    static constexpr Vec2 NORMALS[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static constexpr uint8_t BITS[4] = {BLOCKED_RIGHT, BLOCKED_LEFT, BLOCKED_DOWN, BLOCKED_UP};
    int raw = 0;
    int best = -1;
    for (int i = 0; i < 4; ++i) {
        if (ways[i] < ways[raw]) raw = i;
        if (!(blocked & BITS[i]) && (best < 0 || ways[i] < ways[best])) best = i;
    }
    if (ways[raw] <= 0) {
        // Separated: the widest gap, measured the way `a` lies from `b`.
        int gap = 0;
        for (int i = 1; i < 4; ++i) {
            if (ways[i] < ways[gap]) gap = i;
        }
        return {NORMALS[gap], ways[gap]};
    }
    constexpr real_t REDIRECT_LIMIT = 0.5f;
    if (ways[raw] <= CONTACT_EPSILON && (best < 0 || ways[best] > ways[raw] + REDIRECT_LIMIT)) {
        return {NORMALS[raw], ways[raw]};
    }
    if (best < 0) return {{0, -1}, -1};
    return {NORMALS[best], ways[best]};
}

// The fractions s of `motion` at which box `ra` moved by motion x s overlaps box `rb` by more
// than `margin` on both axes, within [0, 1]: [enter, leave), or false when there are none (the
// slab method).
bool box_overlap_times(const Rect2& ra, Vec2 motion, const Rect2& rb, double margin, double& enter, double& leave) {
    enter = 0;
    leave = 1;
    // Keeps the times s where c + k * s > margin.
    auto constrain = [&](double c, double k) {
        if (k == 0) return c > margin;
        const double s = (margin - c) / k;
        if (k > 0) {
            enter = std::max(enter, s);
        } else {
            leave = std::min(leave, s);
        }
        return true;
    };
    const bool overlap_x = constrain(double{ra.end().x} - rb.position.x, motion.x) &&
                           constrain(double{rb.end().x} - ra.position.x, -double{motion.x});
    const bool overlap_y = constrain(double{ra.end().y} - rb.position.y, motion.y) &&
                           constrain(double{rb.end().y} - ra.position.y, -double{motion.y});
    return overlap_x && overlap_y && enter < leave;
}

// Exact time of first overlap (by more than CONTACT_EPSILON on both axes) of two boxes, one
// moving: far cheaper than searching. Boxes are the common case of bodies against solid tiles.
std::optional<CastFraction> cast_boxes(const Rect2& ra, Vec2 motion, const Rect2& rb, uint8_t blocked) {
    // A tile whose every face is covered never pushes anything.
    if (blocked == (BLOCKED_LEFT | BLOCKED_RIGHT | BLOCKED_UP | BLOCKED_DOWN)) return std::nullopt;
    double enter = 0, leave = 1;
    if (!box_overlap_times(ra, motion, rb, CONTACT_EPSILON, enter, leave)) return std::nullopt;
    const double step = 0.001 / std::max(1e-9, double{motion.length()});
    return CastFraction{static_cast<real_t>(std::max(0.0, enter - step)),
                        static_cast<real_t>(std::min(1.0, enter + step))};
}

// The axes proxy_penetration tests for `p`: a segment's normal and direction, a polygon's edge
// normals (a point has none). Calls `fn(axis)` with each axis of non-zero length, not unit.
template <class F>
void for_each_axis(const ConvexProxy& p, F&& fn) {
    if (p.count == 2) {
        const Vec2 d = p.points[1] - p.points[0];
        fn(Vec2{-d.y, d.x});
        fn(d);
        return;
    }
    if (p.count < 3) return;
    for (int i = 0; i < p.count; ++i) {
        const Vec2 e = p.points[static_cast<size_t>((i + 1) % p.count)] - p.points[static_cast<size_t>(i)];
        fn(Vec2{-e.y, e.x});
    }
}

// Exact time of first overlap (by more than CONTACT_EPSILON on every axis proxy_penetration
// tests) of two unrounded polygons, one moving: the slab method of cast_boxes on each axis,
// which replaces a search by halving the motion. False when the axes cannot decide (two
// points), so the caller searches.
bool cast_polygons(const ConvexProxy& a, Vec2 motion, const ConvexProxy& b, real_t precision,
                   std::optional<CastFraction>& out) {
    double enter = 0, leave = 1;
    bool any_axis = false;
    bool apart = false;
    // Whether the start overlaps by more than CONTACT_EPSILON on every axis.
    bool inside_at_start = true;
    UnitAxes tested;
    auto slab = [&](Vec2 axis) {
        const real_t len2 = axis.length_squared();
        if (apart || len2 < 1e-12f) return;
        any_axis = true;
        // The unit axis and the overlaps at the start worked out as test_axis does, so that the
        // two agree on where a touch ends and an overlap begins. An axis tested already (or
        // its opposite) keeps the same times.
        const Vec2 n = axis / std::sqrt(len2);
        if (tested.seen(n)) return;
        real_t a_lo = 0, a_hi = 0, b_lo = 0, b_hi = 0;
        project_core(a, n, a_lo, a_hi);
        project_core(b, n, b_lo, b_hi);
        const real_t plus = b_hi - a_lo;
        const real_t minus = a_hi - b_lo;
        const double k = n.dot(motion);
        // Keeps the times s where c + slope * s > CONTACT_EPSILON.
        auto constrain = [&](real_t c, double slope) {
            if (c <= CONTACT_EPSILON) inside_at_start = false;
            if (slope == 0) {
                if (c <= CONTACT_EPSILON) apart = true;
                return;
            }
            const double s = (CONTACT_EPSILON - double{c}) / slope;
            if (slope > 0) {
                enter = std::max(enter, s);
            } else {
                leave = std::min(leave, s);
            }
        };
        constrain(plus, -k);
        constrain(minus, k);
    };
    for_each_axis(a, slab);
    for_each_axis(b, slab);
    if (!any_axis) return false;
    if (apart || enter >= leave || (enter <= 0 && inside_at_start)) {
        // Apart all the way; or overlapping from the start although the caller's depth (blocked
        // faces counted) says touching: every way out is blocked, and such a shape never pushes.
        out = std::nullopt;
        return true;
    }
    const double step = 0.5 * precision / std::max(1e-9, double{motion.length()});
    out = CastFraction{static_cast<real_t>(std::max(0.0, enter - step)), static_cast<real_t>(std::min(1.0, enter + step))};
    return true;
}

}  // namespace

real_t box_entry(const Rect2& a, Vec2 motion, const Rect2& b) {
    double enter = 0, leave = 1;
    if (!box_overlap_times(a, motion, b, 0, enter, leave)) return 2;
    return static_cast<real_t>(enter);
}

ProxyBox proxy_box(const ConvexProxy& p) {
    ProxyBox out;
    if (!axis_aligned(p)) return out;
    const Vec2* v = p.points.data();
    Vec2 lo = v[0], hi = v[0];
    for (int i = 1; i < p.count; ++i) {
        lo = {std::min(lo.x, v[i].x), std::min(lo.y, v[i].y)};
        hi = {std::max(hi.x, v[i].x), std::max(hi.y, v[i].y)};
    }
    // As ConvexProxy::aabb() computes it, without the radius (zero).
    out.is_box = true;
    out.box = {lo, hi - lo};
    return out;
}

Penetration proxy_penetration(const ConvexProxy& a, const ConvexProxy& b) {
    if (a.count == 0 || b.count == 0) return {{0, -1}, -std::numeric_limits<real_t>::max()};
    const ProxyBox box_a = proxy_box(a);
    return proxy_penetration(a, box_a, b, box_a.is_box ? proxy_box(b) : ProxyBox{});
}

namespace {

// proxy_penetration; with `overlap_only`, unrounded cores stop at the first axis that separates
// them, whose gap is then no more than a lower bound of the true one.
Penetration penetration(const ConvexProxy& a, const ProxyBox& box_a, const ConvexProxy& b, const ProxyBox& box_b,
                        bool overlap_only) {
    if (a.count == 0 || b.count == 0) return {{0, -1}, -std::numeric_limits<real_t>::max()};
    if (box_a.is_box && box_b.is_box) return box_penetration(box_a.box, box_b.box, b.blocked);
    const real_t radii = a.radius + b.radius;
    AxisResult r;
    // Rounded shapes apart on an axis may still overlap near a corner: they need every axis.
    r.stop_when_separated = overlap_only && radii == 0;
    add_axes(a, a, b, r);
    if (!r.separated) add_axes(b, a, b, r);
    if (!r.any_axis) {
        // Two points: their distance decides.
        real_t dist = 0;
        Vec2 n;
        core_distance(a, b, dist, n);
        return {n, radii - dist};
    }
    if (r.separated) {
        if (radii == 0) return {r.separation_normal, -r.separation};
        real_t dist = 0;
        Vec2 n;
        core_distance(a, b, dist, n);
        return {n, radii - dist};
    }
    // Blocked faces redirect overlaps, but a mere touch on a blocked face (a body in the corner
    // between a floor and a wall) must not turn into a deep overlap through the far side.
    constexpr real_t REDIRECT_LIMIT = 0.5f;
    if (r.raw_overlap + radii <= CONTACT_EPSILON &&
        (!r.any_allowed || r.best_overlap > r.raw_overlap + REDIRECT_LIMIT)) {
        return {r.raw_normal, r.raw_overlap + radii};
    }
    if (!r.any_allowed) return {{0, -1}, -1};
    return {r.best_normal, r.best_overlap + radii};
}

}  // namespace

Penetration proxy_penetration(const ConvexProxy& a, const ProxyBox& box_a, const ConvexProxy& b,
                              const ProxyBox& box_b) {
    return penetration(a, box_a, b, box_b, false);
}

Penetration proxy_overlap(const ConvexProxy& a, const ProxyBox& box_a, const ConvexProxy& b, const ProxyBox& box_b) {
    return penetration(a, box_a, b, box_b, true);
}

bool proxies_overlap(const ConvexProxy& a, const ConvexProxy& b) {
    if (a.count == 0 || b.count == 0) return false;
    const ProxyBox box_a = proxy_box(a);
    return proxy_overlap(a, box_a, b, box_a.is_box ? proxy_box(b) : ProxyBox{}).depth > CONTACT_EPSILON;
}

std::optional<CastFraction> cast_proxy(const ConvexProxy& a, Vec2 motion, const ConvexProxy& b,
                                       real_t precision) {
    return cast_proxy(a, proxy_box(a), motion, b, proxy_box(b), precision);
}

std::optional<CastFraction> cast_proxy(const ConvexProxy& a, const ProxyBox& box_a, Vec2 motion,
                                       const ConvexProxy& b, const ProxyBox& box_b,
                                       real_t precision) {
    return cast_proxy_at_depth(a, box_a, motion, b, box_b, proxy_overlap(a, box_a, b, box_b).depth, precision);
}

std::optional<CastFraction> cast_proxy_at_depth(const ConvexProxy& a, const ProxyBox& box_a, Vec2 motion,
                                                const ConvexProxy& b, const ProxyBox& box_b, real_t depth,
                                                real_t precision) {
    if (depth > CONTACT_EPSILON) return CastFraction{0, 0};
    const real_t length = motion.length();
    if (length <= 0) return std::nullopt;
    if (box_a.is_box && box_b.is_box) return cast_boxes(box_a.box, motion, box_b.box, b.blocked);
    if (a.radius == 0 && b.radius == 0) {
        std::optional<CastFraction> exact;
        if (cast_polygons(a, motion, b, precision, exact)) return exact;
    }
    // Rounded shapes: one swept shape refilled at each try.
    ConvexProxy swept;
    a.swept_into(motion, swept);
    if (!proxies_overlap(swept, b)) return std::nullopt;
    real_t lo = 0, hi = 1;
    for (int i = 0; i < 32 && (hi - lo) * length > precision; ++i) {
        const real_t mid = (lo + hi) * 0.5f;
        a.swept_into(motion * mid, swept);
        if (proxies_overlap(swept, b)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return CastFraction{lo, hi};
}

}  // namespace engine
