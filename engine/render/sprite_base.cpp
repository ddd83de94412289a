/*
 * Places the picture that a derived class supplies and draws it with mirroring and flash.
 */
#include "engine/render/sprite_base.h"

#include "engine/render/draw_context.h"

namespace engine {

SpriteBase::SpriteBase(std::string name) : Node2D(std::move(name)) {}

Rect2 SpriteBase::get_rect() const {
    const Texture t = current_texture();
    Vec2 pos = offset_;
    // Whole-number division drops the half pixel: a picture 15 wide starts 7 pixels left of the
    // origin.
    if (centered_) pos -= Vec2(static_cast<real_t>(t.width() / 2), static_cast<real_t>(t.height() / 2));
    return {pos, Vec2(static_cast<real_t>(t.width()), static_cast<real_t>(t.height()))};
}

void SpriteBase::_draw(DrawContext& context) {
    const Texture t = current_texture();
    if (!t.is_valid()) return;
    context.draw_texture(t, get_rect().position, flip_h_, flip_v_, flash_, flash_color_);
}

}  // namespace engine
