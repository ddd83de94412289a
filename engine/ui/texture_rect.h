#pragma once

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace engine {

// How a TextureRect fits its texture into its rectangle.
enum class StretchMode {
    // Stretched over the whole rectangle.
    SCALE,
    // Natural size at the top-left corner.
    KEEP,
    // Natural size, centred.
    KEEP_CENTERED,
};

// A control that shows a texture.
class TextureRect : public Control {
public:
    explicit TextureRect(std::string name = "TextureRect");

    const Texture& texture() const { return texture_; }
    void set_texture(Texture texture) { texture_ = std::move(texture); }
    StretchMode stretch_mode() const { return stretch_mode_; }
    void set_stretch_mode(StretchMode mode) { stretch_mode_ = mode; }
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool flip) { flip_h_ = flip; }
    bool flip_v() const { return flip_v_; }
    void set_flip_v(bool flip) { flip_v_ = flip; }

protected:
    void _draw(DrawContext& context) override;

private:
    Texture texture_;
    StretchMode stretch_mode_ = StretchMode::KEEP;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace engine
