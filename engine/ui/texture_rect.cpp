/*
 * Draws the texture into the control as the stretch mode asks, and nothing at all while the
 * texture is invalid.
 */
#include "engine/ui/texture_rect.h"

#include <cmath>

#include "engine/render/draw_context.h"

namespace engine {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) {}

void TextureRect::_draw(DrawContext& context) {
    if (!texture_.is_valid()) return;
    const Vec2 tex_size(static_cast<real_t>(texture_.width()), static_cast<real_t>(texture_.height()));
    switch (stretch_mode_) {
    case StretchMode::SCALE:
        context.draw_texture_rect(texture_, {Vec2(), size()});
        break;
    case StretchMode::KEEP:
        context.draw_texture(texture_, Vec2(), flip_h_, flip_v_);
        break;
    case StretchMode::KEEP_CENTERED:
        // Flooring keeps whole pixels, also for a texture larger than the control: 16 wide in 9
        // gives -3.5, so -4.
        context.draw_texture(texture_, ((size() - tex_size) / 2).floor(), flip_h_, flip_v_);
        break;
    }
}

}  // namespace engine
