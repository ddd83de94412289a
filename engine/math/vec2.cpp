/*
 * Holds the vector operations that guard against dividing by a zero length, along with rotation
 * and the conversion from integers.
 */
#include "engine/math/vec2.h"

#include "engine/math/vec2i.h"

namespace engine {

Vec2::Vec2(const Vec2i& v) : x(static_cast<real_t>(v.x)), y(static_cast<real_t>(v.y)) {}

Vec2 Vec2::normalized() const {
    real_t l = length_squared();
    if (l == 0) return {0, 0};
    l = std::sqrt(l);
    return {x / l, y / l};
}

Vec2 Vec2::rotated(real_t radians) const {
    real_t s = std::sin(radians);
    real_t c = std::cos(radians);
    return {x * c - y * s, x * s + y * c};
}

Vec2 Vec2::move_toward(Vec2 to, real_t delta) const {
    Vec2 v = to - *this;
    real_t len = v.length();
    // The second test keeps a tiny distance from being divided by, even when delta is negative.
    if (len <= delta || len < CMP_EPSILON) return to;
    return *this + v / len * delta;
}

Vec2 Vec2::limit_length(real_t max_length) const {
    real_t len = length();
    // A zero vector has no direction to scale, so it is returned as it is.
    if (len > 0 && max_length < len) return *this / len * max_length;
    return *this;
}

Vec2 Vec2::project(Vec2 onto) const {
    real_t l = onto.length_squared();
    if (l == 0) return {0, 0};
    // Dividing by the squared length means `onto` need not be a unit vector.
    return onto * (dot(onto) / l);
}

}  // namespace engine
