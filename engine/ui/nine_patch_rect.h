#pragma once

#include <array>

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace engine {

// A frame drawn from one texture cut into nine patches by four margins (pixels of the
// texture): the corners keep their size, the edges stretch along their side and the centre
// stretches both ways, so the frame fits any rectangle (speech bubbles, panels). A rectangle
// narrower or lower than two margins shrinks those margins in proportion.
class NinePatchRect : public Control {
public:
    explicit NinePatchRect(std::string name = "NinePatchRect");

    const Texture& texture() const { return texture_; }
    void set_texture(Texture texture);
    // Margins in texture pixels; negative values count as 0.
    int patch_margin_left() const { return margins_[0]; }
    int patch_margin_top() const { return margins_[1]; }
    int patch_margin_right() const { return margins_[2]; }
    int patch_margin_bottom() const { return margins_[3]; }
    void set_patch_margin_left(int pixels) { set_margin(0, pixels); }
    void set_patch_margin_top(int pixels) { set_margin(1, pixels); }
    void set_patch_margin_right(int pixels) { set_margin(2, pixels); }
    void set_patch_margin_bottom(int pixels) { set_margin(3, pixels); }
    void set_patch_margins(int left, int top, int right, int bottom);
    // Off: the centre patch is left out (a hollow frame).
    bool draw_center() const { return draw_center_; }
    void set_draw_center(bool draw) { draw_center_ = draw; }

protected:
    void _draw(DrawContext& context) override;

private:
    void set_margin(int side, int pixels);
    // Cuts the texture into its nine patches (row by row, top-left first).
    void cut();

    Texture texture_;
    std::array<int, 4> margins_{};
    bool draw_center_ = true;
    std::array<Texture, 9> patches_;
    // The margins as cut from the texture (left, top, right, bottom), at most its size.
    std::array<int, 4> corner_{};
};

}  // namespace engine
