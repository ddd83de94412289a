/*
 * Converts between a basis with origin and its rotation and scale, and inverts it.
 */
#include "engine/math/transform2d.h"

namespace engine {

Transform2D Transform2D::from_rotated_parts(real_t rotation, Vec2 scale, Vec2 position) {
    real_t c = std::cos(rotation);
    real_t s = std::sin(rotation);
    return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
}

Transform2D Transform2D::affine_inverse() const {
    real_t det = determinant();
    // A flattened basis has no inverse; this result sends every point to -origin and avoids
    // dividing by zero.
    if (det == 0) return {{0, 0}, {0, 0}, -origin};
    real_t idet = 1 / det;
    Transform2D inv{{y.y * idet, -x.y * idet}, {-y.x * idet, x.x * idet}, {0, 0}};
    inv.origin = inv.basis_xform(-origin);
    return inv;
}

Vec2 Transform2D::scale() const {
    // Lengths lose the sign, so mirroring is reported on y: scale (-1, 1) reads back as (1, -1).
    real_t det_sign = engine::sign(determinant());
    return {x.length(), det_sign * y.length()};
}

}  // namespace engine
