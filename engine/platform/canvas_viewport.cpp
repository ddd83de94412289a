/*
 * Integer and aspect-ratio arithmetic that fits a canvas into a drawable area and maps points back
 * through the resulting rectangle.
 */
#include "engine/platform/canvas_viewport.h"

#include <algorithm>

namespace engine {

Rect2i canvas_viewport(Vec2i drawable, Vec2i canvas, bool integer) {
    if (drawable.x <= 0 || drawable.y <= 0 || canvas.x <= 0 || canvas.y <= 0) return {};
    // Integer division makes this 0 when either side is too small, which selects the aspect fit.
    // For 1920x1080 and 256x224 it is min(7, 4) = 4, giving 1024x896 at (448, 92).
    const int factor = std::min(drawable.x / canvas.x, drawable.y / canvas.y);
    int w, h;
    if (integer && factor >= 1) {
        w = canvas.x * factor;
        h = canvas.y * factor;
    } else if (int64_t(drawable.x) * canvas.y <= int64_t(drawable.y) * canvas.x) {
        w = drawable.x;
        // The product is formed in 64 bits to avoid int overflow.
        h = static_cast<int>(int64_t(drawable.x) * canvas.y / canvas.x);
    } else {
        h = drawable.y;
        w = static_cast<int>(int64_t(drawable.y) * canvas.x / canvas.y);
    }
    return {(drawable.x - w) / 2, (drawable.y - h) / 2, w, h};
}

Vec2i widened_canvas_size(Vec2i drawable, Vec2i canvas) {
    if (drawable.x <= 0 || drawable.y <= 0 || canvas.y <= 0) return canvas;
    // For 1920x1080 and height 224: 430080 / 1080 gives 398.
    const int64_t wide = int64_t(canvas.y) * drawable.x / drawable.y;
    return {static_cast<int>(std::clamp<int64_t>(wide, canvas.x, int64_t(canvas.x) * 16)), canvas.y};
}

int largest_integer_scale(Vec2i area, Vec2i picture, int max_scale) {
    if (picture.x <= 0 || picture.y <= 0) return 1;
    // The inner max keeps the upper bound at least 1, as clamp needs ordered bounds.
    return std::clamp(std::min(area.x / picture.x, area.y / picture.y), 1, std::max(1, max_scale));
}

Vec2 drawable_to_canvas(Vec2 point, Rect2i viewport, Vec2i canvas) {
    if (viewport.w <= 0 || viewport.h <= 0) return {};
    return {(point.x - static_cast<real_t>(viewport.x)) * static_cast<real_t>(canvas.x) / static_cast<real_t>(viewport.w),
            (point.y - static_cast<real_t>(viewport.y)) * static_cast<real_t>(canvas.y) / static_cast<real_t>(viewport.h)};
}

}  // namespace engine
