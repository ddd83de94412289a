#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/math_funcs.h"

namespace engine {

// An RGBA colour with float channels, nominally 0..1 (values above 1 are allowed for
// over-bright modulation).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color from_rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Parses "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" (the '#' is optional) or a few colour
    // names ("white", "black", "red", "green", "blue", "yellow", "transparent", ...).
    static std::optional<Color> parse(std::string_view text);
    // Packs to 0xRRGGBBAA with each channel clamped to 0..255.
    uint32_t to_rgba32() const;
    std::string to_html(bool with_alpha = true) const;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color lerp(const Color& to, float weight) const {
        return {r + (to.r - r) * weight, g + (to.g - g) * weight, b + (to.b - b) * weight,
                a + (to.a - a) * weight};
    }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    bool is_equal_approx(const Color& o) const {
        return engine::is_equal_approx(r, o.r) && engine::is_equal_approx(g, o.g) &&
               engine::is_equal_approx(b, o.b) && engine::is_equal_approx(a, o.a);
    }

    static const Color WHITE, BLACK, TRANSPARENT, RED, GREEN, BLUE, YELLOW;
};

inline constexpr Color Color::WHITE{1, 1, 1, 1};
inline constexpr Color Color::BLACK{0, 0, 0, 1};
inline constexpr Color Color::TRANSPARENT{1, 1, 1, 0};
inline constexpr Color Color::RED{1, 0, 0, 1};
inline constexpr Color Color::GREEN{0, 1, 0, 1};
inline constexpr Color Color::BLUE{0, 0, 1, 1};
inline constexpr Color Color::YELLOW{1, 1, 0, 1};

}  // namespace engine
