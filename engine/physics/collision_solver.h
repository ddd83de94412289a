#pragma once

#include <optional>

#include "engine/physics/convex_proxy.h"

namespace engine {

// How deep two proxies overlap: `depth` > 0 when they overlap (negative: the gap between
// them), and `normal` the unit direction in which `a` leaves `b` fastest.
struct Penetration {
    Vec2 normal;
    real_t depth = 0;
};

// The fractions of a motion where a moving proxy stops short of an obstacle (`safe`) and
// where it first overlaps it (`unsafe`), both in [0, 1].
struct CastFraction {
    real_t safe = 0;
    real_t unsafe = 0;
};

// Overlaps smaller than this (pixels) count as touching, not colliding.
inline constexpr real_t CONTACT_EPSILON = 0.01f;

// Whether a proxy is an axis-aligned rectangle or segment without rounding (the shapes of most
// bodies and tiles, which have cheaper exact tests), and its box if so. Work it out once for a
// proxy tested against many others.
struct ProxyBox {
    bool is_box = false;
    Rect2 box;
};
ProxyBox proxy_box(const ConvexProxy& p);
// Whether proxy_box() finds a box in `p`: 2 or 4 points, each side along an axis, no radius.
inline bool axis_aligned(const ConvexProxy& p) {
    if (p.radius != 0) return false;
    const Vec2* v = p.points.data();
    auto straight = [](Vec2 a, Vec2 b) { return a.x == b.x || a.y == b.y; };
    if (p.count == 2) return straight(v[0], v[1]);
    return p.count == 4 && straight(v[0], v[1]) && straight(v[1], v[2]) && straight(v[2], v[3]) &&
           straight(v[3], v[0]);
}

// The earliest fraction of `motion` at which box `a` moving by it overlaps box `b` (by more
// than nothing on both axes); 2 when they never do within the motion. Shapes inside the boxes
// meet no earlier.
real_t box_entry(const Rect2& a, Vec2 motion, const Rect2& b);

// Signed overlap of `a` with `b`. Directions blocked on `b` (ConvexProxy::blocked) are never
// chosen as the way out.
Penetration proxy_penetration(const ConvexProxy& a, const ConvexProxy& b);
// The same with the proxies' boxes already known.
Penetration proxy_penetration(const ConvexProxy& a, const ProxyBox& box_a, const ConvexProxy& b,
                              const ProxyBox& box_b);

// As proxy_penetration, except that for proxies apart it may stop at the first gap it finds and
// give a depth (at most zero) above the true one: for callers that only compare the depth with
// CONTACT_EPSILON.
Penetration proxy_overlap(const ConvexProxy& a, const ProxyBox& box_a, const ConvexProxy& b, const ProxyBox& box_b);

// True when the proxies overlap by more than CONTACT_EPSILON.
bool proxies_overlap(const ConvexProxy& a, const ConvexProxy& b);

// Where `a` moving by `motion` first overlaps `b`; nullopt when it never does. Exact for any
// speed (the whole swept region is tested), refined to `precision` pixels of travel.
std::optional<CastFraction> cast_proxy(const ConvexProxy& a, Vec2 motion, const ConvexProxy& b,
                                       real_t precision = 0.002f);
// The same with the proxies' boxes already known.
std::optional<CastFraction> cast_proxy(const ConvexProxy& a, const ProxyBox& box_a, Vec2 motion,
                                       const ConvexProxy& b, const ProxyBox& box_b,
                                       real_t precision = 0.002f);
// The same with the start's penetration depth (proxy_penetration) already known.
std::optional<CastFraction> cast_proxy_at_depth(const ConvexProxy& a, const ProxyBox& box_a, Vec2 motion,
                                                const ConvexProxy& b, const ProxyBox& box_b, real_t depth,
                                                real_t precision = 0.002f);

}  // namespace engine
