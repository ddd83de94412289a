/*
 * Shows a texture or one grid cell of it, cutting out the region first and the cell from that.
 */
#include "engine/render/sprite_2d.h"

#include <algorithm>

namespace engine {

Sprite2D::Sprite2D(std::string name) : SpriteBase(std::move(name)) {}

void Sprite2D::set_frame(int frame) {
    frame = std::clamp(frame, 0, hframes_ * vframes_ - 1);
    if (frame == frame_) return;
    frame_ = frame;
    frame_changed.emit();
}

Texture Sprite2D::current_texture() const {
    Texture t = region_enabled_ ? texture_.sub_texture(region_rect_) : texture_;
    if (hframes_ == 1 && vframes_ == 1) return t;
    const int w = t.width() / hframes_;
    const int h = t.height() / vframes_;
    // With 4 columns of 16 x 16 cells, frame 6 is column 2, row 1, at (32, 16).
    return t.sub_texture({(frame_ % hframes_) * w, (frame_ / hframes_) * h, w, h});
}

}  // namespace engine
