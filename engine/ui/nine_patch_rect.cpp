/*
 * Cuts a texture into nine patches once, whenever the texture or a margin changes, and stretches
 * them over the control's box at each draw. cuts() splits an axis for both jobs: cut() feeds it
 * the requested margins, and _draw() feeds it the corner sizes that cut() obtained.
 */
#include "engine/ui/nine_patch_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_context.h"

namespace engine {

namespace {

// The three spans [0, a), [a, b), [b, total) of one axis, with the two margins shrunk in
// proportion when they do not fit.
std::array<int, 4> cuts(int total, int near, int far) {
    if (near + far > total && near + far > 0) {
        // For total 10 with margins 8 and 12, near becomes 4 and far 6, leaving an empty middle.
        // Giving far the remainder makes the two add up exactly despite rounding.
        const int kept = static_cast<int>(std::floor(static_cast<double>(total) * near / (near + far)));
        near = kept;
        far = total - kept;
    }
    return {0, near, total - far, total};
}

}  // namespace

NinePatchRect::NinePatchRect(std::string name) : Control(std::move(name)) {}

void NinePatchRect::set_texture(Texture texture) {
    texture_ = std::move(texture);
    cut();
}

void NinePatchRect::set_margin(int side, int pixels) {
    margins_[static_cast<size_t>(side)] = std::max(0, pixels);
    cut();
}

void NinePatchRect::set_patch_margins(int left, int top, int right, int bottom) {
    margins_ = {std::max(0, left), std::max(0, top), std::max(0, right), std::max(0, bottom)};
    cut();
}

void NinePatchRect::cut() {
    // Cleared first, so an invalid texture or an empty span leaves no patch from the previous cut.
    patches_ = {};
    corner_ = {};
    if (!texture_.is_valid()) return;
    const auto xs = cuts(texture_.width(), margins_[0], margins_[2]);
    const auto ys = cuts(texture_.height(), margins_[1], margins_[3]);
    // Kept apart from margins_, so the requested margins survive a small texture and apply in full
    // to a larger one.
    corner_ = {xs[1], ys[1], xs[3] - xs[2], ys[3] - ys[2]};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t col = 0; col < 3; ++col) {
            const Rect2i part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (part.has_area()) patches_[row * 3 + col] = texture_.sub_texture(part);
        }
    }
}

void NinePatchRect::_draw(DrawContext& context) {
    if (!texture_.is_valid()) return;
    const Vec2 box = size();
    // Whole pixels let neighbouring patches share exact edges.
    const int w = static_cast<int>(std::floor(box.x));
    const int h = static_cast<int>(std::floor(box.y));
    if (w <= 0 || h <= 0) return;
    const auto xs = cuts(w, corner_[0], corner_[2]);
    const auto ys = cuts(h, corner_[1], corner_[3]);
    for (size_t row = 0; row < 3; ++row) {
        for (size_t col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !draw_center_) continue;
            const Texture& patch = patches_[row * 3 + col];
            const Rect2 dest(static_cast<real_t>(xs[col]), static_cast<real_t>(ys[row]),
                             static_cast<real_t>(xs[col + 1] - xs[col]), static_cast<real_t>(ys[row + 1] - ys[row]));
            // A box 10 wide with corners of 8 and 8 is split 5, 0, 5, so its middle column has no
            // area and is skipped.
            if (patch.is_valid() && dest.has_area()) context.draw_texture_rect(patch, dest);
        }
    }
}

}  // namespace engine
