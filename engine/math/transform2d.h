#pragma once

#include "engine/math/rect2.h"
#include "engine/math/vec2.h"

namespace engine {

// A 2D affine transform: basis columns `x` and `y` and a translation `origin`.
// Applying it to a point p gives x * p.x + y * p.y + origin.
struct Transform2D {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin{0, 0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 origin_) : x(x_), y(y_), origin(origin_) {}
    // Rotation (radians), then scale, then translation, as a node's local transform.
    static Transform2D from_parts(real_t rotation, Vec2 scale, Vec2 position) {
        if (rotation == 0) return {{scale.x, 0}, {0, scale.y}, position};
        return from_rotated_parts(rotation, scale, position);
    }
    static constexpr Transform2D translation(Vec2 offset) { return {{1, 0}, {0, 1}, offset}; }

    constexpr bool operator==(const Transform2D&) const = default;
    // Composition: (a * b).xform(p) == a.xform(b.xform(p)).
    Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }

    constexpr Vec2 xform(Vec2 p) const { return x * p.x + y * p.y + origin; }
    // Applies only the basis (directions, not points).
    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    Vec2 xform_inv(Vec2 p) const { return affine_inverse().xform(p); }
    // The bounding box of the transformed rectangle.
    Rect2 xform(const Rect2& r) const {
        Rect2 out{xform(r.position), {0, 0}};
        out = out.expand(xform(r.position + Vec2{r.size.x, 0}));
        out = out.expand(xform(r.position + Vec2{0, r.size.y}));
        out = out.expand(xform(r.end()));
        return out;
    }
    Transform2D affine_inverse() const;
    // from_parts with a rotation other than zero.
    static Transform2D from_rotated_parts(real_t rotation, Vec2 scale, Vec2 position);
    constexpr real_t determinant() const { return x.x * y.y - x.y * y.x; }

    real_t rotation() const { return std::atan2(x.y, x.x); }
    Vec2 scale() const;
    Transform2D translated(Vec2 offset) const { return {x, y, origin + offset}; }
    bool is_equal_approx(const Transform2D& o) const {
        return x.is_equal_approx(o.x) && y.is_equal_approx(o.y) && origin.is_equal_approx(o.origin);
    }
};

}  // namespace engine
