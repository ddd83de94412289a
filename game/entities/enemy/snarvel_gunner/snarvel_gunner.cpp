/*
 * Puts together the gunner's body, muzzle point and three states, and fires its bullets. The
 * states decide when: idle counts the waits down and hands over to attack, which calls
 * fire_bullet() for each shot of the burst and then returns to idle.
 */
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"

#include "engine/audio/audio_library.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_attack_state.h"
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_dead_state.h"
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_idle_state.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/pool_manager.h"

namespace game {

SnarvelGunner::SnarvelGunner() : Enemy("SnarvelGunner") {
    build_parts({10, 14}, {16, 14}, SPRITE_SHEET, "audio/sfx/enemy_dead");
    shoot_point = create_child<engine::Node2D>("ShootPoint");
    shoot_point->set_position({8, 1});
    shoot_sound = engine::AudioLibrary::get().load("audio/sfx/gunner_shot");

    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<SnarvelGunnerIdleState>();
    attack_state = state_machine->create_child<SnarvelGunnerAttackState>();
    dead_state = state_machine->create_child<SnarvelGunnerDeadState>();
    initial_state = idle_state;
}

SnarvelGunner::~SnarvelGunner() = default;

// Adds nothing to the base's handling. The declared default push of 20 counts only for calls made
// through the SnarvelGunner type, because C++ picks default arguments by static type.
void SnarvelGunner::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    Enemy::take_damage(amount, damage_direction, knockback_force);
}

void SnarvelGunner::fire_bullet() {
    play_clip(shoot_sound);
    if (auto* pools = PoolManager::instance()) {
        // The muzzle is read in global coordinates at the moment of firing, so it follows the
        // mirrored body; without a muzzle node the bullet starts at the gunner's own position.
        const engine::Vec2 muzzle = shoot_point ? shoot_point->global_position() : global_position();
        pools->spawn_enemy_bullet(bullet_scene, muzzle, {facing_x(), 0}, nullptr, telemetry_name());
    }
}

}  // namespace game
