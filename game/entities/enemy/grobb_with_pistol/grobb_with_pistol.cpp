/*
 * Fires a level shot from the muzzle through the shared bullet pool; the sound plays even when
 * there is no pool.
 */
#include "game/entities/enemy/grobb_with_pistol/grobb_with_pistol.h"

#include "engine/audio/audio_library.h"
#include "game/global/pool_manager.h"

namespace game {

GrobbWithPistol::GrobbWithPistol() : TimedAttacker("GrobbWithPistol") {
    build_parts({12, 16}, {14, 16}, SPRITE_SHEET, "audio/sfx/grobb_dead");
    shoot_point = create_child<engine::Node2D>("ShootPoint");
    shoot_point->set_position({10, -1});
    shoot_sound = engine::AudioLibrary::get().load("audio/sfx/grobb_pistol_shot");
}

void GrobbWithPistol::release() {
    play_clip(shoot_sound);
    if (auto* pools = PoolManager::instance()) {
        const engine::Vec2 muzzle = shoot_point ? shoot_point->global_position() : global_position();
        // Facing is read from the sign of the horizontal scale: -1 shoots along {-1, 0}, anything
        // not negative along {1, 0}.
        pools->spawn_enemy_bullet(bullet_scene, muzzle, {scale().x < 0 ? -1.0f : 1.0f, 0}, nullptr, telemetry_name());
    }
}

}  // namespace game
