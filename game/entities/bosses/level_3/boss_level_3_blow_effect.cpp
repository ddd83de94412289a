/*
 * Connects the handler that frees the node before starting the animation, so the puff lives
 * exactly until its animation_finished signal comes.
 */
#include "game/entities/bosses/level_3/boss_level_3_blow_effect.h"

#include "engine/render/assets.h"

namespace game {

BossLevel3BlowEffect::BossLevel3BlowEffect() : engine::AnimatedSprite2D("BossLevel3BlowEffect") {
    set_scene_file_path(SCENE_PATH);
    set_z_index(2);
}

void BossLevel3BlowEffect::_ready() {
    set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    animation_finished.connect(this, [this] { queue_free(); });
    play("default");
}

}  // namespace game
