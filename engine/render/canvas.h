#pragma once

#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/transform2d.h"
#include "engine/math/vec2.h"
#include "engine/math/vec2i.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {

// Converts a float colour to 8-bit channels (clamped, rounded to nearest).
Rgba8 to_rgba8(const Color& color);

// How source pixels are coloured before they are blended onto the canvas: each channel is
// multiplied by a modulate colour (over-bright values allowed up to 4x), then the colour (not
// the alpha) is mixed toward a flash colour by the flash amount. Built once per draw call, so
// the pixel loop uses integer arithmetic only and gives the same result on every machine.
struct Shade {
    // Channel multipliers, 255 = 1.0, up to 1020.
    uint16_t mul_r = 255, mul_g = 255, mul_b = 255, mul_a = 255;
    // 0 = no flash, 255 = the flash colour only.
    uint8_t flash = 0;
    Rgba8 flash_color{255, 255, 255, 255};

    // `flash_amount` is clamped to 0..1.
    static Shade make(const Color& modulate, float flash_amount = 0.0f,
                      const Color& flash_color = Color::WHITE);
    bool is_identity() const {
        return mul_r == 255 && mul_g == 255 && mul_b == 255 && mul_a == 255 && flash == 0;
    }
    bool is_invisible() const { return mul_a == 0; }
    // The shaded source pixel.
    Rgba8 apply(Rgba8 src) const;
};

// The picture the game draws into: a CPU RGBA buffer, 256x224 by default. Every operation
// works on whole pixels with integer blending ("source over"), clipped to the clip
// rectangle, so the same drawing gives the same pixels everywhere.
class Canvas {
public:
    static constexpr int WIDTH = 256;
    static constexpr int HEIGHT = 224;

    explicit Canvas(int width = WIDTH, int height = HEIGHT);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const Image& image() const { return image_; }
    Image& image() { return image_; }

    // Drawing outside this rectangle is skipped; it is always inside the canvas.
    void set_clip(Rect2i clip);
    void reset_clip() { clip_ = {0, 0, width(), height()}; }
    const Rect2i& clip() const { return clip_; }

    // Fills every pixel (no blending, ignores the clip).
    void clear(Rgba8 color);
    // Blends a filled rectangle.
    void fill_rect(Rect2i rect, Rgba8 color);
    // Blends a one-pixel line from `a` to `b`, both ends included.
    void draw_line(Vec2i a, Vec2i b, Rgba8 color);
    // Blends a filled polygon (even-odd rule; a pixel is inside when its centre is).
    void fill_polygon(const std::vector<Vec2>& points, Rgba8 color);
    // The same polygon in a linear gradient: `from_color` at canvas point `from` and before it,
    // `to_color` at `to` and beyond, mixed in between along the line from `from` to `to`.
    void fill_polygon_gradient(const std::vector<Vec2>& points, Vec2 from, Rgba8 from_color, Vec2 to,
                               Rgba8 to_color);
    // Blends a texture with its top-left corner at `pos`, optionally mirrored.
    void blit(const Texture& texture, Vec2i pos, bool flip_h, bool flip_v, const Shade& shade);
    // Blends a texture through any transform from texture pixels to canvas pixels (rotation,
    // scale), sampling the nearest texel for each canvas pixel centre.
    void blit_transformed(const Texture& texture, const Transform2D& xform, const Shade& shade);
    // Blends a 1-bit bitmap (rows of `bytes_per_row` bytes, most significant bit leftmost)
    // scaled by an integer factor, in one colour.
    void draw_bitmap(const uint8_t* rows, int bytes_per_row, int width, int height, Vec2i pos,
                     int scale, Rgba8 color);

    // Writes the canvas as a PNG file.
    bool save_png(const std::string& path) const { return image_.save_png(path); }

private:
    void blend_span(int x0, int x1, int y, Rgba8 color);
    // Calls `span(y, x0, x1)` for each run of pixels [x0, x1) of row y inside the polygon and
    // the clip rectangle.
    void scan_polygon(const std::vector<Vec2>& points, const std::function<void(int, int, int)>& span) const;

    Image image_;
    Rect2i clip_;
};

}  // namespace engine
