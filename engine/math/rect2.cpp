/*
 * Works on corners: picks the extreme of each pair, then subtracts to get the size.
 */
#include "engine/math/rect2.h"

#include <algorithm>

namespace engine {

Rect2 Rect2::intersection(const Rect2& o) const {
    // Without this test, rectangles that lie apart would give a negative size.
    if (!intersects(o)) return {};
    Vec2 p{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
    Vec2 e{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
    return {p, e - p};
}

Rect2 Rect2::merge(const Rect2& o) const {
    Vec2 p{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
    Vec2 e{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
    return {p, e - p};
}

Rect2 Rect2::abs() const {
    // Position 10 with size -4 becomes position 6 with size 4.
    return {{std::min(position.x, position.x + size.x), std::min(position.y, position.y + size.y)},
            size.abs()};
}

}  // namespace engine
