#include "game/entities/effects/dust.h"

#include "engine/render/assets.h"

namespace game {

Dust::Dust() : engine::AnimatedSprite2D("Dust") {
    set_scene_file_path(SCENE_PATH);
    set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    set_offset({0, -4});
    hide();
}

void Dust::_ready() {
    engine::AnimatedSprite2D::_ready();
    animation_finished.connect(this, [this] {
        if (!_in_use) return;
        _in_use = false;
        release_to_pool(this);
    });
    // A puff placed straight in a scene plays at once; pooled ones wait for their use.
    if (!pool()) prepare_for_use();
}

void Dust::prepare_for_use() {
    _in_use = true;
    show();
    play(ANIMATION);
    set_frame(0);
}

void Dust::prepare_for_pool() {
    _in_use = false;
    stop();
    hide();
}

}  // namespace game
