/*
 * Plays one burst animation as soon as it enters the tree and removes itself when that animation
 * reports its end.
 */
#include "game/entities/bosses/level_4/boss_level_4_blast.h"

#include "engine/render/assets.h"

namespace game {

BossLevel4Blast::BossLevel4Blast() : engine::AnimatedSprite2D("BossLevel4Blast") {
    set_scene_file_path(SCENE_PATH);
    set_sprite_frames(engine::Assets::sprite_frames(SHEET));
    set_z_index(Z_INDEX);
}

void BossLevel4Blast::_ready() {
    animation_finished.connect(this, [this] { queue_free(); }, engine::CONNECT_ONE_SHOT);
    play(ANIMATION);
}

}  // namespace game
