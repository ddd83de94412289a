/*
 * A small value type whose operations return new vectors, apart from the compound assignments. The
 * y axis points down, which decides the sense of angles and the UP and DOWN constants. Short
 * operations are inline, while those with a zero-length guard or trigonometry are mostly in the
 * source file.
 */
#pragma once

#include <cmath>

#include "engine/math/math_funcs.h"

namespace engine {

// Declaring the type is enough for a reference parameter, so the two vector headers need not
// include each other.
struct Vec2i;

// A 2D vector of reals: positions, velocities and directions in pixels.
struct Vec2 {
    real_t x = 0;
    real_t y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(real_t x_, real_t y_) : x(x_), y(y_) {}
    // Explicit because large integers are rounded: real_t is a float and holds whole numbers
    // exactly only up to 2^24.
    explicit Vec2(const Vec2i& v);

    // The class is still incomplete here, so the constants are defined after it.
    static const Vec2 ZERO, ONE, LEFT, RIGHT, UP, DOWN;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    // Multiplies component by component; use dot for the scalar product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vec2 operator*(real_t s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(real_t s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(real_t s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(real_t s) { x /= s; y /= s; return *this; }
    // Compares exactly, so results of arithmetic usually call for is_equal_approx instead.
    constexpr bool operator==(const Vec2&) const = default;

    real_t length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths.
    constexpr real_t length_squared() const { return x * x + y * y; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 normalized() const;
    bool is_normalized() const { return engine::is_equal_approx(length_squared(), 1.0); }
    constexpr real_t dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies on the +y side of +x: (1,0) with (0,1) gives 1.
    constexpr real_t cross(Vec2 o) const { return x * o.y - y * o.x; }
    real_t distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr real_t distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
    // Two equal points give the zero vector.
    Vec2 direction_to(Vec2 o) const { return (o - *this).normalized(); }
    // Angle of the vector in radians, measured from +x toward +y (down on screen).
    real_t angle() const { return std::atan2(y, x); }
    // Signed and within -PI to PI. RIGHT to DOWN gives PI / 2, and neither vector needs unit
    // length.
    real_t angle_to(Vec2 o) const { return std::atan2(cross(o), dot(o)); }
    real_t angle_to_point(Vec2 p) const { return (p - *this).angle(); }
    static Vec2 from_angle(real_t radians) { return {std::cos(radians), std::sin(radians)}; }
    Vec2 rotated(real_t radians) const;
    // A quarter turn against the angle direction: (1, 0) becomes (0, -1), up on screen.
    constexpr Vec2 orthogonal() const { return {y, -x}; }
    Vec2 abs() const { return {std::abs(x), std::abs(y)}; }
    // The engine:: prefix is needed because the member of the same name hides the free function.
    Vec2 sign() const { return {engine::sign(x), engine::sign(y)}; }
    Vec2 floor() const { return {std::floor(x), std::floor(y)}; }
    Vec2 ceil() const { return {std::ceil(x), std::ceil(y)}; }
    Vec2 round() const { return {std::round(x), std::round(y)}; }
    // Weight is not clamped, so values outside 0..1 extrapolate.
    constexpr Vec2 lerp(Vec2 to, real_t weight) const {
        return {x + (to.x - x) * weight, y + (to.y - y) * weight};
    }
    // Moves toward `to` by at most `delta` in length, never overshooting.
    Vec2 move_toward(Vec2 to, real_t delta) const;
    Vec2 limit_length(real_t max_length = 1) const;
    // Limits each component on its own, which can change the direction; limit_length keeps it.
    Vec2 clamp(Vec2 lo, Vec2 hi) const {
        return {engine::clamp(x, lo.x, hi.x), engine::clamp(y, lo.y, hi.y)};
    }
    // Component of the vector along the plane with the given unit normal.
    constexpr Vec2 slide(Vec2 normal) const { return *this - normal * dot(normal); }
    // Turns the part along the normal around and keeps the rest: (3, 4) on a floor with normal (0,
    // -1) gives (3, -4).
    constexpr Vec2 bounce(Vec2 normal) const { return -reflect(normal); }
    // Keeps the part along the normal and flips the rest, the negative of bounce. The normal must
    // have unit length or the result is scaled.
    constexpr Vec2 reflect(Vec2 normal) const { return normal * (2 * dot(normal)) - *this; }
    Vec2 project(Vec2 onto) const;
    bool is_equal_approx(Vec2 o) const {
        return engine::is_equal_approx(x, o.x) && engine::is_equal_approx(y, o.y);
    }
    bool is_zero_approx() const { return engine::is_zero_approx(x) && engine::is_zero_approx(y); }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
};

// Lets the scalar stand on the left as well.
constexpr Vec2 operator*(real_t s, Vec2 v) { return v * s; }

inline constexpr Vec2 Vec2::ZERO{0, 0};
inline constexpr Vec2 Vec2::ONE{1, 1};
inline constexpr Vec2 Vec2::LEFT{-1, 0};
inline constexpr Vec2 Vec2::RIGHT{1, 0};
inline constexpr Vec2 Vec2::UP{0, -1};
inline constexpr Vec2 Vec2::DOWN{0, 1};

}  // namespace engine
