/*
 * Draws rectangles, lines, polygons, textures and 1-bit bitmaps into a CPU image. The drawing
 * methods first cut their area down to the clip rectangle, or test each pixel against it, and then
 * write to the image rows without further bounds checks. Polygons go through scan_polygon, which
 * turns them into clipped runs of pixels and hands each run to a callback. Textures pass through a
 * Shade, built beforehand, and then through blend, which mixes one source pixel into the canvas.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// Exact round(x / 255) for 0 <= x <= 65535 + 128.
inline int div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline uint8_t clamp8(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// The weights a and 255 - a add up to 255, so no channel can overflow. For example, red 200 at
// alpha 128 over red 100 gives (25600 + 12700) / 255, rounded to 150, and an opaque destination
// stays opaque: 128 + 127 = 255.
inline void blend(Rgba8& d, Rgba8 s) {
    if (s.a == 255) {
        d = s;
        return;
    }
    if (s.a == 0) return;
    const int a = s.a;
    const int ia = 255 - a;
    d.r = static_cast<uint8_t>(div255(s.r * a + d.r * ia));
    d.g = static_cast<uint8_t>(div255(s.g * a + d.g * ia));
    d.b = static_cast<uint8_t>(div255(s.b * a + d.b * ia));
    d.a = static_cast<uint8_t>(a + div255(d.a * ia));
}

// Maps 1.0 to 255, 0.5 to 128 and the upper bound 4.0 to 1020, which is why the result needs 16
// bits.
inline uint16_t to_mul(float v) {
    const float scaled = std::round(std::clamp(v, 0.0f, 4.0f) * 255.0f);
    return static_cast<uint16_t>(scaled);
}

// The intersection of two rectangles.
Rect2i intersect(const Rect2i& a, const Rect2i& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not overlap give a size of zero, never a negative one, so callers' loops
    // simply run zero times.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Rgba8 to_rgba8(const Color& c) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Shade Shade::make(const Color& modulate, float flash_amount, const Color& flash_color) {
    Shade s;
    s.mul_r = to_mul(modulate.r);
    s.mul_g = to_mul(modulate.g);
    s.mul_b = to_mul(modulate.b);
    // Unlike the colours, alpha cannot be over-bright: a multiplier of at most 255 never makes a
    // texel more opaque than it was.
    s.mul_a = std::min<uint16_t>(to_mul(modulate.a), 255);
    s.flash = static_cast<uint8_t>(std::round(std::clamp(flash_amount, 0.0f, 1.0f) * 255.0f));
    s.flash_color = to_rgba8(flash_color);
    return s;
}

// Colours are capped at 255 before the flash is mixed in, so an over-bright modulate does not
// weaken the flash. With red 100, flash red 255 and flash 128, the result is 100 + 155 * 128 / 255
// = 177. Alpha takes no part in the flash, so a flashing sprite keeps its outline.
Rgba8 Shade::apply(Rgba8 src) const {
    int r = std::min(255, div255(src.r * mul_r));
    int g = std::min(255, div255(src.g * mul_g));
    int b = std::min(255, div255(src.b * mul_b));
    const int a = div255(src.a * mul_a);
    if (flash) {
        r += (flash_color.r - r) * flash / 255;
        g += (flash_color.g - g) * flash / 255;
        b += (flash_color.b - b) * flash / 255;
        if (flash == 255) r = flash_color.r, g = flash_color.g, b = flash_color.b;
    }
    return {clamp8(r), clamp8(g), clamp8(b), clamp8(a)};
}

// The canvas starts opaque black. The clip is set in the body because reset_clip reads the size
// from the finished image.
Canvas::Canvas(int width, int height) : image_(width, height, {0, 0, 0, 255}) { reset_clip(); }

// Cutting the clip to the canvas here is what lets the pixel loops index image rows unchecked.
void Canvas::set_clip(Rect2i clip) { clip_ = intersect(clip, {0, 0, width(), height()}); }

void Canvas::clear(Rgba8 color) { image_.fill(color); }

// Covers [x0, x1), with x1 excluded. The row test has to come before image_.row(y), since y may
// lie outside the canvas.
void Canvas::blend_span(int x0, int x1, int y, Rgba8 color) {
    if (y < clip_.y || y >= clip_.y + clip_.h) return;
    x0 = std::max(x0, clip_.x);
    x1 = std::min(x1, clip_.x + clip_.w);
    if (x1 <= x0 || color.a == 0) return;
    Rgba8* row = image_.row(y);
    if (color.a == 255) {
        std::fill(row + x0, row + x1, color);
        return;
    }
    for (int x = x0; x < x1; ++x) blend(row[x], color);
}

void Canvas::fill_rect(Rect2i rect, Rgba8 color) {
    const Rect2i r = intersect(rect, clip_);
    for (int y = r.y; y < r.y + r.h; ++y) blend_span(r.x, r.x + r.w, y, color);
}

void Canvas::draw_line(Vec2i a, Vec2i b, Rgba8 color) {
    // Bresenham: every pixel of the line once, both ends included.
    const int dx = std::abs(b.x - a.x);
    // dy is kept negative, so that one error term, dx + dy, serves both axes and every direction.
    // From (0,0) to (3,1) it starts at 2 and the loop visits (0,0), (1,0), (2,1) and (3,1).
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    for (;;) {
        // Clipping is done per pixel, not by moving the end points, so a partly hidden line keeps
        // exactly the pixels it would have when fully visible.
        if (x >= clip_.x && x < clip_.x + clip_.w && y >= clip_.y && y < clip_.y + clip_.h) {
            blend(image_.row(y)[x], color);
        }
        if (x == b.x && y == b.y) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Canvas::scan_polygon(const std::vector<Vec2>& points, const std::function<void(int, int, int)>& span) const {
    if (points.size() < 3) return;
    real_t min_y = points[0].y, max_y = points[0].y;
    for (const Vec2& p : points) {
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    const int y0 = std::max(clip_.y, static_cast<int>(std::floor(min_y)));
    const int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(max_y)) + 1);
    // Reused between calls to save allocations. The loop below still reads it while span runs, so
    // a callback must not start another scan on the same thread.
    thread_local std::vector<real_t> xs;
    for (int y = y0; y < y1; ++y) {
        const real_t yc = static_cast<real_t>(y) + 0.5f;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec2 p = points[i];
            const Vec2 q = points[(i + 1) % points.size()];
            // One end of each edge is included and the other left out, so a corner lying exactly
            // on the sample line is not counted twice where the outline passes through it, and
            // crossings come in pairs. Horizontal edges never match, which also keeps the division
            // below from dividing by zero.
            if ((p.y <= yc && yc < q.y) || (q.y <= yc && yc < p.y)) {
                xs.push_back(p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixels whose centre lies in [xs[i], xs[i+1]).
            const int x0 = std::max(clip_.x, static_cast<int>(std::ceil(xs[i] - 0.5f)));
            // Crossings at 2.3 and 5.5 give x0 = 2 and x1 = 5, so pixels 2 to 4 are filled. Pixel
            // 5, centred exactly on 5.5, is left to a shape that starts there, so the two do not
            // both blend it.
            const int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(xs[i + 1] - 0.5f)));
            if (x1 > x0) span(y, x0, x1);
        }
    }
}

void Canvas::fill_polygon(const std::vector<Vec2>& points, Rgba8 color) {
    if (color.a == 0) return;
    scan_polygon(points, [&](int y, int x0, int x1) { blend_span(x0, x1, y, color); });
}

void Canvas::fill_polygon_gradient(const std::vector<Vec2>& points, Vec2 from, Rgba8 from_color, Vec2 to,
                                   Rgba8 to_color) {
    if (from_color.a == 0 && to_color.a == 0) return;
    const Vec2 axis = to - from;
    const real_t length_squared = axis.length_squared();
    // Position along the gradient (0..1) of a pixel centre is a + x * ax + y * ay.
    const double ax = length_squared > 0 ? axis.x / length_squared : 0.0;
    // When both points coincide the axis has no length; the zero factors then give the whole
    // polygon from_color.
    const double ay = length_squared > 0 ? axis.y / length_squared : 0.0;
    // The half step moves the sample to the pixel centre. From (0,0) to (4,0), ax is 0.25 and a0
    // is 0.125, so pixel 0 gets t = 32 and pixel 3 gets t = 224.
    const double a0 = -(from.x * ax + from.y * ay) + 0.5 * (ax + ay);
    // Weights run to 256, not 255, so the shift divides exactly and both ends return their own
    // colour unchanged.
    auto mix = [](uint8_t p, uint8_t q, int t) { return static_cast<uint8_t>((p * (256 - t) + q * t + 128) >> 8); };
    scan_polygon(points, [&](int y, int x0, int x1) {
        Rgba8* row = image_.row(y);
        const double row_start = a0 + y * ay;
        for (int x = x0; x < x1; ++x) {
            const int t = static_cast<int>(std::lround(std::clamp(row_start + x * ax, 0.0, 1.0) * 256.0));
            blend(row[x], {mix(from_color.r, to_color.r, t), mix(from_color.g, to_color.g, t),
                           mix(from_color.b, to_color.b, t), mix(from_color.a, to_color.a, t)});
        }
    });
}

void Canvas::blit(const Texture& texture, Vec2i pos, bool flip_h, bool flip_v, const Shade& shade) {
    if (!texture.is_valid() || shade.is_invisible()) return;
    const Rect2i& src = texture.region();
    const Rect2i dst = intersect({pos.x, pos.y, src.w, src.h}, clip_);
    if (!dst.has_area()) return;
    const Image& image = *texture.image();
    const bool plain = shade.is_identity();
    // The texel of the row's first drawn pixel, and the step to the next one.
    const int first = dst.x - pos.x;
    // Skips the texels cut off by the clip, counting from the right-hand end when mirrored. A
    // 16-pixel texture at x = -4 with the clip starting at 0 has first = 4, so a mirrored row
    // starts at texel 11 and steps down.
    const int tx0 = flip_h ? src.w - 1 - first : first;
    const int step = flip_h ? -1 : 1;
    for (int y = dst.y; y < dst.y + dst.h; ++y) {
        const int ty = flip_v ? src.h - 1 - (y - pos.y) : y - pos.y;
        const Rgba8* in = image.row(src.y + ty) + src.x + tx0;
        Rgba8* out = image_.row(y) + dst.x;
        if (plain) {
            // Tiles and most sprites: mostly opaque or empty texels, copied or skipped.
            for (int i = 0; i < dst.w; ++i, in += step) {
                const Rgba8 s = *in;
                if (s.a == 255) {
                    out[i] = s;
                } else if (s.a != 0) {
                    blend(out[i], s);
                }
            }
        } else {
            for (int i = 0; i < dst.w; ++i, in += step) {
                const Rgba8 s = *in;
                if (s.a != 0) blend(out[i], shade.apply(s));
            }
        }
    }
}

// Works backwards: each canvas pixel centre in the bounding area is taken through the inverse
// transform to find its texel, so an enlarged or rotated texture has no holes. A zero determinant
// has no inverse and is turned away first.
void Canvas::blit_transformed(const Texture& texture, const Transform2D& xform, const Shade& shade) {
    if (!texture.is_valid() || shade.is_invisible() || xform.determinant() == 0) return;
    const Rect2i& src = texture.region();
    const Rect2 bounds = xform.xform(Rect2(0, 0, static_cast<real_t>(src.w), static_cast<real_t>(src.h)));
    // The 2 extra pixels make up for rounding the corner down. Bounds from 3.7 to 8.7 would
    // otherwise stop before pixel 8, whose centre is inside; surplus pixels are dropped by the
    // texel range test.
    const Rect2i area = intersect({static_cast<int>(std::floor(bounds.position.x)),
                                   static_cast<int>(std::floor(bounds.position.y)),
                                   static_cast<int>(std::ceil(bounds.size.x)) + 2,
                                   static_cast<int>(std::ceil(bounds.size.y)) + 2},
                                  clip_);
    const Transform2D inv = xform.affine_inverse();
    const Image& image = *texture.image();
    for (int y = area.y; y < area.y + area.h; ++y) {
        Rgba8* out = image_.row(y);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Vec2 t = inv.xform(Vec2(static_cast<real_t>(x) + 0.5f, static_cast<real_t>(y) + 0.5f));
            // Floor, not a plain cast: a cast would turn -0.3 into 0 and draw an extra strip along
            // the left and top edges.
            const int tx = static_cast<int>(std::floor(t.x));
            const int ty = static_cast<int>(std::floor(t.y));
            if (tx < 0 || ty < 0 || tx >= src.w || ty >= src.h) continue;
            const Rgba8 s = image.row(src.y + ty)[src.x + tx];
            if (s.a == 0) continue;
            blend(out[x], shade.apply(s));
        }
    }
}

void Canvas::draw_bitmap(const uint8_t* rows, int bytes_per_row, int width, int height, Vec2i pos,
                         int scale, Rgba8 color) {
    // This also guards the divisions by scale below.
    if (color.a == 0 || scale <= 0) return;
    const Rect2i area = intersect({pos.x, pos.y, width * scale, height * scale}, clip_);
    if (!area.has_area()) return;
    for (int y = area.y; y < area.y + area.h; ++y) {
        const uint8_t* bits = rows + ((y - pos.y) / scale) * bytes_per_row;
        Rgba8* out = image_.row(y);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const int bx = (x - pos.x) / scale;
            // The upper bits of bx pick the byte and the low three the bit: column 10 is byte 1,
            // mask 0x20. At scale 2, canvas offsets 20 and 21 both read that column.
            if (bits[bx >> 3] & (0x80 >> (bx & 7))) blend(out[x], color);
        }
    }
}

}  // namespace engine
