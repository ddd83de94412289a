#pragma once

#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect2.h"
#include "engine/math/transform2d.h"
#include "engine/render/canvas.h"

namespace engine {

class BitmapFont;

// What a canvas item draws with while the renderer visits it: the canvas, the transform from
// the item's local space to canvas pixels (camera or canvas layer included) and the item's
// final modulate colour (inherited modulate x own modulate x self modulate), which every
// draw call multiplies in. Positions are snapped to whole canvas pixels.
class DrawContext {
public:
    DrawContext(Canvas& canvas, const Transform2D& transform, const Color& modulate);

    Canvas& canvas() { return canvas_; }
    const Transform2D& transform() const { return transform_; }
    const Color& modulate() const { return modulate_; }
    // True when the transform only moves (and maybe mirrors) by whole pixels, so textures are
    // copied pixel for pixel.
    bool is_pixel_aligned() const { return aligned_; }
    // A local point in canvas pixels, rounded to the nearest pixel.
    Vec2i to_canvas(Vec2 local) const;

    // A filled rectangle or its one-pixel outline.
    void draw_rect(const Rect2& rect, const Color& color, bool filled = true);
    // A one-pixel line.
    void draw_line(Vec2 from, Vec2 to, const Color& color);
    // A filled polygon (at least three points).
    void draw_polygon(const std::vector<Vec2>& points, const Color& color);
    // A filled polygon in a linear gradient from `from_color` at local point `from` to
    // `to_color` at `to` (clamped beyond both).
    void draw_polygon_gradient(const std::vector<Vec2>& points, Vec2 from, const Color& from_color, Vec2 to,
                               const Color& to_color);
    // A hard-edged circle around `center` (rounded to a whole local pixel) made of
    // one-pixel-high spans: each row r reaches floor(sqrt(radius^2 - r^2)) pixels to either
    // side. Filled, or a ring `width` pixels thick inside `radius`; a filled circle of
    // radius - width and a ring of that width tile without overlapping.
    void draw_circle(Vec2 center, real_t radius, const Color& color, bool filled = true, real_t width = 1);
    // A texture with its top-left corner at `pos`; `flash` (0..1) mixes its colours toward
    // `flash_color`; `tint` multiplies on top of the modulate colour.
    void draw_texture(const Texture& texture, Vec2 pos, bool flip_h = false, bool flip_v = false,
                      float flash = 0.0f, const Color& flash_color = Color::WHITE,
                      const Color& tint = Color::WHITE);
    // A texture stretched over a rectangle (nearest sampling).
    void draw_texture_rect(const Texture& texture, const Rect2& rect, const Color& tint = Color::WHITE);
    // A one-line string with its top-left corner at `pos`; returns its width in local pixels.
    int draw_string(const BitmapFont& font, Vec2 pos, std::string_view utf8, const Color& color,
                    int scale = 1);

private:
    // The points in canvas pixels (unrounded), in a buffer reused by the next call.
    const std::vector<Vec2>& to_canvas_points(const std::vector<Vec2>& points);

    Canvas& canvas_;
    Transform2D transform_;
    Color modulate_;
    bool aligned_;
};

}  // namespace engine
