#include "engine/math/color.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t to_byte(float channel) {
    return static_cast<uint8_t>(std::lround(clamp(channel, 0.0f, 1.0f) * 255.0f));
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 12> NAMED_COLORS{{
    {"white", Color::WHITE},
    {"black", Color::BLACK},
    {"transparent", Color{0, 0, 0, 0}},
    {"red", Color::RED},
    {"green", Color::GREEN},
    {"blue", Color::BLUE},
    {"yellow", Color::YELLOW},
    {"gray", Color{0.75f, 0.75f, 0.75f}},
    {"orange", Color{1, 0.647f, 0}},
    {"cyan", Color{0, 1, 1}},
    {"magenta", Color{1, 0, 1}},
    {"purple", Color{0.627f, 0.125f, 0.941f}},
}};

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    for (const auto& named : NAMED_COLORS) {
        if (named.name == text) return named.color;
    }
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 4> channels{0, 0, 0, 255};
    const bool short_form = n <= 4;
    const size_t count = short_form ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        if (short_form) {
            int d = hex_digit(text[i]);
            if (d < 0) return std::nullopt;
            channels[i] = d * 17;
        } else {
            int hi = hex_digit(text[i * 2]);
            int lo = hex_digit(text[i * 2 + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i] = hi * 16 + lo;
        }
    }
    return from_rgba8(uint8_t(channels[0]), uint8_t(channels[1]), uint8_t(channels[2]),
                      uint8_t(channels[3]));
}

uint32_t Color::to_rgba32() const {
    return (uint32_t(to_byte(r)) << 24) | (uint32_t(to_byte(g)) << 16) |
           (uint32_t(to_byte(b)) << 8) | uint32_t(to_byte(a));
}

std::string Color::to_html(bool with_alpha) const {
    if (with_alpha) return fmt::format("{:08x}", to_rgba32());
    return fmt::format("{:06x}", to_rgba32() >> 8);
}

}  // namespace engine
