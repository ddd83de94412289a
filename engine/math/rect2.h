#pragma once

#include <algorithm>

#include "engine/math/vec2.h"

namespace engine {

// An axis-aligned rectangle given by its top-left corner and size (pixels).
struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 position_, Vec2 size_) : position(position_), size(size_) {}
    constexpr Rect2(real_t x, real_t y, real_t w, real_t h) : position(x, y), size(w, h) {}
    constexpr bool operator==(const Rect2&) const = default;

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5f; }
    constexpr real_t area() const { return size.x * size.y; }
    constexpr bool has_area() const { return size.x > 0 && size.y > 0; }
    // Inside means the top-left edges are included and the bottom-right edges are not.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    // True when the rectangles share area; touching edges count only when `include_borders`.
    constexpr bool intersects(const Rect2& o, bool include_borders = false) const {
        if (include_borders) {
            return position.x <= o.position.x + o.size.x && o.position.x <= position.x + size.x &&
                   position.y <= o.position.y + o.size.y && o.position.y <= position.y + size.y;
        }
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr bool encloses(const Rect2& o) const {
        return o.position.x >= position.x && o.position.y >= position.y &&
               o.position.x + o.size.x <= position.x + size.x &&
               o.position.y + o.size.y <= position.y + size.y;
    }
    // The overlap of both rectangles, or an empty rectangle when they do not meet.
    Rect2 intersection(const Rect2& o) const;
    // The smallest rectangle that holds both.
    Rect2 merge(const Rect2& o) const;
    // The smallest rectangle that holds this one and the point (inline: every transformed
    // box, such as an on-screen check, takes four).
    Rect2 expand(Vec2 point) const {
        const Vec2 p{std::min(position.x, point.x), std::min(position.y, point.y)};
        const Vec2 e{std::max(end().x, point.x), std::max(end().y, point.y)};
        return {p, e - p};
    }
    constexpr Rect2 grow(real_t by) const {
        return {position - Vec2(by, by), size + Vec2(by * 2, by * 2)};
    }
    // The same rectangle with a non-negative size.
    Rect2 abs() const;
};

}  // namespace engine
