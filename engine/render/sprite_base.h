#pragma once

#include "engine/math/color.h"
#include "engine/render/node2d.h"
#include "engine/render/texture.h"

namespace engine {

// What Sprite2D and AnimatedSprite2D share: where the picture sits relative to the node
// (centred or top-left at the origin, plus an offset in pixels), mirroring, and the flash
// effect. Tint and opacity come from modulate / self_modulate.
class SpriteBase : public Node2D {
public:
    explicit SpriteBase(std::string name);

    // Centred: the picture's centre (rounded down to a whole pixel) is at the origin.
    bool centered() const { return centered_; }
    void set_centered(bool centered) { centered_ = centered; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) { offset_ = offset; }
    // Mirrors the picture inside its own rectangle.
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool flip) { flip_h_ = flip; }
    bool flip_v() const { return flip_v_; }
    void set_flip_v(bool flip) { flip_v_ = flip; }
    // Blink / hit flash: 0 draws the picture as it is, 1 draws its shape in the flash colour.
    float flash() const { return flash_; }
    void set_flash(float amount) { flash_ = amount; }
    Color flash_color() const { return flash_color_; }
    void set_flash_color(Color color) { flash_color_ = color; }

    // The rectangle the current picture covers, in local pixels.
    Rect2 get_rect() const;

protected:
    // The picture drawn now (empty: nothing).
    virtual Texture current_texture() const = 0;
    void _draw(DrawContext& context) override;

private:
    bool centered_ = true;
    Vec2 offset_;
    bool flip_h_ = false;
    bool flip_v_ = false;
    float flash_ = 0.0f;
    Color flash_color_ = Color::WHITE;
};

}  // namespace engine
