/*
 * Turns drawing calls in an item's local space into canvas calls, mapping points through the
 * transform and multiplying colours by the modulate colour. The constructor decides once whether
 * the transform is pixel aligned; filled rectangles, circles and textures then take a whole-pixel
 * path, and otherwise go to polygon fills or transformed blits. Shapes built from other shapes,
 * such as outlines and turned circles, pass on the caller's unmodulated colour, because the inner
 * call multiplies it.
 */
#include "engine/render/draw_context.h"

#include <cmath>

#include "engine/render/bitmap_font.h"

namespace engine {

namespace {

// Compared exactly: a scale of 0.999 counts as unaligned and takes the transformed path.
bool is_unit(real_t v) { return v == 1 || v == -1; }

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, so spacing stays even across
// the origin, where std::round would give -3.
int snap(real_t v) { return static_cast<int>(std::floor(v + 0.5f)); }

}  // namespace

DrawContext::DrawContext(Canvas& canvas, const Transform2D& transform, const Color& modulate)
    : canvas_(canvas), transform_(transform), modulate_(modulate),
      aligned_(transform.x.y == 0 && transform.y.x == 0 && is_unit(transform.x.x) && is_unit(transform.y.y)) {}

Vec2i DrawContext::to_canvas(Vec2 local) const {
    const Vec2 p = transform_.xform(local);
    return {snap(p.x), snap(p.y)};
}

void DrawContext::draw_rect(const Rect2& rect, const Color& color, bool filled) {
    const Rgba8 c = to_rgba8(color * modulate_);
    if (!filled) {
        const Vec2 a = rect.position;
        // The outline runs through the last pixels inside the rectangle: a width of 10 from x = 0
        // puts its right edge at 9.
        const Vec2 b = rect.end() - Vec2(1, 1);
        draw_line(a, {b.x, a.y}, color);
        draw_line({b.x, a.y}, b, color);
        draw_line(b, {a.x, b.y}, color);
        draw_line({a.x, b.y}, a, color);
        return;
    }
    if (aligned_) {
        // Both corners are snapped rather than the size, so rectangles sharing an edge leave no
        // gap or overlap; x from 10.4 to 15.6 fills pixels 10 to 15. A mirrored transform swaps
        // the corners, hence the min and abs.
        const Vec2i p0 = to_canvas(rect.position);
        const Vec2i p1 = to_canvas(rect.end());
        canvas_.fill_rect({std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)}, c);
        return;
    }
    const Vec2 e = rect.end();
    canvas_.fill_polygon({transform_.xform(rect.position), transform_.xform({e.x, rect.position.y}),
                          transform_.xform(e), transform_.xform({rect.position.x, e.y})},
                         c);
}

void DrawContext::draw_line(Vec2 from, Vec2 to, const Color& color) {
    canvas_.draw_line(to_canvas(from), to_canvas(to), to_rgba8(color * modulate_));
}

void DrawContext::draw_polygon(const std::vector<Vec2>& points, const Color& color) {
    canvas_.fill_polygon(to_canvas_points(points), to_rgba8(color * modulate_));
}

void DrawContext::draw_polygon_gradient(const std::vector<Vec2>& points, Vec2 from, const Color& from_color, Vec2 to,
                                        const Color& to_color) {
    canvas_.fill_polygon_gradient(to_canvas_points(points), transform_.xform(from), to_rgba8(from_color * modulate_),
                                  transform_.xform(to), to_rgba8(to_color * modulate_));
}

const std::vector<Vec2>& DrawContext::to_canvas_points(const std::vector<Vec2>& points) {
    // One buffer per thread, shared by every DrawContext on it, so the result must be used before
    // the next call.
    thread_local std::vector<Vec2> out;
    out.clear();
    for (const Vec2& p : points) out.push_back(transform_.xform(p));
    return out;
}

void DrawContext::draw_circle(Vec2 center, real_t radius, const Color& color, bool filled, real_t width) {
    if (radius < 0) return;
    const Rgba8 c = to_rgba8(color * modulate_);
    if (c.a == 0) return;
    const Vec2 local_centre(std::round(center.x), std::round(center.y));
    const Vec2i origin = to_canvas(local_centre);
    // A span of row `y` from `x0` to `x1` (both included), relative to the centre.
    auto span = [&](int y, int x0, int x1) {
        if (aligned_) {
            canvas_.fill_rect({origin.x + x0, origin.y + y, x1 - x0 + 1, 1}, c);
        } else {
            draw_rect({local_centre.x + static_cast<real_t>(x0), local_centre.y + static_cast<real_t>(y),
                       static_cast<real_t>(x1 - x0 + 1), 1.0f},
                      color);
        }
    };
    const double r = radius;
    // A filled circle gets -1 so that every row, row 0 included, counts as beyond the hole.
    const double inner_r = filled ? -1.0 : r - width;
    const int rows = static_cast<int>(std::floor(r));
    for (int y = -rows; y <= rows; ++y) {
        const double yy = static_cast<double>(y) * y;
        const int outer = static_cast<int>(std::floor(std::sqrt(r * r - yy)));
        if (std::abs(y) > inner_r) {
            span(y, -outer, outer);
            continue;
        }
        // Radius 5 and width 1 give a hole of radius 4: row 4 has outer 3 and inner 0, so it draws
        // -3 to -1 and 1 to 3, leaving pixel 0 to the inner circle.
        const int inner = static_cast<int>(std::floor(std::sqrt(inner_r * inner_r - yy)));
        if (outer <= inner) continue;
        span(y, -outer, -inner - 1);
        span(y, inner + 1, outer);
    }
}

void DrawContext::draw_texture(const Texture& texture, Vec2 pos, bool flip_h, bool flip_v, float flash,
                               const Color& flash_color, const Color& tint) {
    if (!texture.is_valid()) return;
    const Shade shade = Shade::make(modulate_ * tint, flash, flash_color);
    if (aligned_) {
        // A mirrored transform puts the far edge of the texture at the near canvas edge.
        const bool mirror_x = transform_.x.x < 0;
        const bool mirror_y = transform_.y.y < 0;
        // With x mirrored and an origin of 100, a 16-pixel texture at 10 covers canvas 74 to 90;
        // its far edge, local 26, lands on 74, where the blit starts.
        const Vec2 corner(mirror_x ? pos.x + texture.width() : pos.x, mirror_y ? pos.y + texture.height() : pos.y);
        // A requested flip and a mirrored axis cancel out.
        canvas_.blit(texture, to_canvas(corner), flip_h != mirror_x, flip_v != mirror_y, shade);
        return;
    }
    const real_t w = static_cast<real_t>(texture.width());
    const real_t h = static_cast<real_t>(texture.height());
    // Texture pixels -> local space (flip inside the texture's rectangle) -> canvas.
    const Transform2D local({flip_h ? -1.0f : 1.0f, 0}, {0, flip_v ? -1.0f : 1.0f},
                            {flip_h ? pos.x + w : pos.x, flip_v ? pos.y + h : pos.y});
    canvas_.blit_transformed(texture, transform_ * local, shade);
}

void DrawContext::draw_texture_rect(const Texture& texture, const Rect2& rect, const Color& tint) {
    if (!texture.is_valid() || !rect.has_area()) return;
    const Transform2D local({rect.size.x / texture.width(), 0}, {0, rect.size.y / texture.height()}, rect.position);
    const Shade shade = Shade::make(modulate_ * tint);
    if (aligned_ && rect.size.x == texture.width() && rect.size.y == texture.height()) {
        draw_texture(texture, rect.position, false, false, 0.0f, Color::WHITE, tint);
        return;
    }
    canvas_.blit_transformed(texture, transform_ * local, shade);
}

// Only the position goes through the transform: the font is handed no rotation or scaling of the
// item, just `scale`.
int DrawContext::draw_string(const BitmapFont& font, Vec2 pos, std::string_view utf8, const Color& color, int scale) {
    const Rgba8 c = to_rgba8(color * modulate_);
    const Vec2i p = to_canvas(pos);
    return font.draw_string(canvas_, utf8, p, c, scale);
}

}  // namespace engine
