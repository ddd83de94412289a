#pragma once

#include <array>
#include <cstring>

#include "engine/math/rect2.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"

namespace engine {

// Bits of ConvexProxy::blocked: directions in which a shape never pushes another one out,
// because a neighbouring solid tile covers that face (it keeps bodies from catching on the
// inner edges between tiles).
enum ProxyBlockedFace : uint8_t {
    BLOCKED_LEFT = 1,
    BLOCKED_RIGHT = 2,
    BLOCKED_UP = 4,
    BLOCKED_DOWN = 8,
};

// A shape as the collision code sees it, in world pixels: the convex hull of up to
// MAX_POINTS points, rounded by `radius`. A rectangle is 4 points, a circle 1 point with a
// radius, a capsule 2 points with a radius, a segment 2 points.
struct ConvexProxy {
    static constexpr int MAX_POINTS = 16;

    std::array<Vec2, MAX_POINTS> points{};
    int count = 0;
    real_t radius = 0;
    uint8_t blocked = 0;

    void add(Vec2 p) {
        if (count < MAX_POINTS) points[static_cast<size_t>(count++)] = p;
    }
    // The bounding box including the radius.
    Rect2 aabb() const;
    // The same proxy moved by `offset`.
    ConvexProxy translated(Vec2 offset) const;
    // The same written to `out` (not this proxy), which keeps whatever lies past its count.
    void translated_into(Vec2 offset, ConvexProxy& out) const {
        out.count = count;
        out.radius = radius;
        out.blocked = blocked;
        for (int i = 0; i < count; ++i) out.points[static_cast<size_t>(i)] = points[static_cast<size_t>(i)] + offset;
    }
    // The proxy with every point transformed; the radius scales by the larger axis scale.
    ConvexProxy transformed(const Transform2D& xform) const;
    // The same turned and scaled by the basis of `xform` only, not moved to its origin:
    // translated_into(xform.origin) of it gives transformed(xform) bit for bit (the points are
    // worked out by the same operations, the origin added last).
    ConvexProxy turned(const Transform2D& xform) const;
    // The region covered while moving by `motion`: the hull of the points at both ends.
    ConvexProxy swept(Vec2 motion) const;
    // The same written to `out` (not this proxy), which keeps whatever lies past its count: for
    // loops that sweep one shape many times.
    void swept_into(Vec2 motion, ConvexProxy& out) const;
    // Projection interval on `axis` (radius included).
    void project(Vec2 axis, real_t& lo, real_t& hi) const;
    // Whether `o` holds the same points, radius and blocked faces, bit for bit (what lies past
    // the count aside).
    bool same_bits(const ConvexProxy& o) const {
        return count == o.count && blocked == o.blocked && std::memcmp(&radius, &o.radius, sizeof(real_t)) == 0 &&
               std::memcmp(points.data(), o.points.data(), sizeof(Vec2) * static_cast<size_t>(count)) == 0;
    }
};

}  // namespace engine
