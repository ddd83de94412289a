/*
 * An integer vector that can key both ordered and hashed containers, through its comparison
 * operators and the hash functor.
 */
#pragma once

#include <cstdint>
#include <cstdlib>

namespace engine {

struct Vec2;

// A 2D vector of integers: tile coordinates, pixel sizes, grid cells.
struct Vec2i {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vec2i() = default;
    constexpr Vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // Truncates toward zero, like a cast of each component.
    explicit Vec2i(const Vec2& v);

    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2i operator*(Vec2i o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2i operator*(int32_t s) const { return {x * s, y * s}; }
    // Rounds toward zero, so -1 / 16 is 0 and not -1.
    constexpr Vec2i operator/(int32_t s) const { return {x / s, y / s}; }
    constexpr Vec2i operator-() const { return {-x, -y}; }
    constexpr Vec2i& operator+=(Vec2i o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2i& operator-=(Vec2i o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2i&) const = default;
    // Orders by row and then by column, so (5, 0) comes before (0, 1).
    constexpr bool operator<(const Vec2i& o) const { return y != o.y ? y < o.y : x < o.x; }

    Vec2i abs() const { return {std::abs(x), std::abs(y)}; }
    // Widened before multiplying: 50000 squared no longer fits in 32 bits.
    constexpr int64_t length_squared() const { return int64_t(x) * x + int64_t(y) * y; }
};

struct Vec2iHash {
    size_t operator()(const Vec2i& v) const {
        // x fills the high half and y the low half. Going through uint32_t stops a negative y from
        // spreading its sign bits over x, so with a 64-bit size_t different vectors get different
        // hashes.
        return (static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) ^
               static_cast<uint32_t>(v.y);
    }
};

}  // namespace engine
