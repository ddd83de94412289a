#pragma once

#include "engine/render/sprite_base.h"

namespace engine {

// A node that shows one texture, or one cell of a texture cut into `hframes` x `vframes`
// equal cells (cells numbered row by row from 0), optionally restricted to a region first.
class Sprite2D : public SpriteBase {
public:
    explicit Sprite2D(std::string name = "Sprite2D");

    const Texture& texture() const { return texture_; }
    void set_texture(Texture texture) { texture_ = std::move(texture); }

    bool region_enabled() const { return region_enabled_; }
    void set_region_enabled(bool enabled) { region_enabled_ = enabled; }
    Rect2i region_rect() const { return region_rect_; }
    void set_region_rect(Rect2i rect) { region_rect_ = rect; }

    int hframes() const { return hframes_; }
    void set_hframes(int n) { hframes_ = n > 0 ? n : 1; }
    int vframes() const { return vframes_; }
    void set_vframes(int n) { vframes_ = n > 0 ? n : 1; }
    int frame() const { return frame_; }
    // Clamped to the cells there are; emits frame_changed when it changes.
    void set_frame(int frame);

    Signal<> frame_changed;

protected:
    Texture current_texture() const override;

private:
    Texture texture_;
    bool region_enabled_ = false;
    Rect2i region_rect_;
    int hframes_ = 1;
    int vframes_ = 1;
    int frame_ = 0;
};

}  // namespace engine
