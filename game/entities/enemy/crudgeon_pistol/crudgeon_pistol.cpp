/*
 * Assembles the gunman from the parts of ChargingSnarvel, adding a muzzle, a shot sound and four
 * states, with idle as the first. The body parts are built before the muzzle, which hangs on
 * flip_base. A shot plays its sound and then asks the pool manager for a bullet.
 */
#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"

#include "engine/audio/audio_library.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_dead_state.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_idle_state.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_jump_state.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_run_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/pool_manager.h"

namespace game {

CrudgeonPistol::CrudgeonPistol() : ChargingSnarvel("CrudgeonPistol") {
    speed = 3500.0f;
    build_ground_parts({10, 18}, {14, 18}, SPRITE_SHEET, "audio/sfx/crudgeon_dead");
    build_pit_ray();
    // A child of flip_base, not of the body, so the muzzle follows that node when it is mirrored.
    shoot_point = flip_base->create_child<engine::Node2D>("ShootPoint");
    shoot_point->set_position({9, -2});
    shoot_sound = engine::AudioLibrary::get().load("audio/sfx/pistol_shot");

    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<CrudgeonPistolIdleState>();
    run_state = state_machine->create_child<CrudgeonPistolRunState>();
    jump_state = state_machine->create_child<CrudgeonPistolJumpState>();
    dead_state = state_machine->create_child<CrudgeonPistolDeadState>();
    initial_state = idle_state;
}

CrudgeonPistol::~CrudgeonPistol() = default;

// Names Enemy's version directly, so any handling of hits that ChargingSnarvel adds is passed
// over.
void CrudgeonPistol::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    Enemy::take_damage(amount, damage_direction, knockback_force);
}

void CrudgeonPistol::shoot() {
    if (is_dead) return;
    play_clip(shoot_sound);
    // Without a pool manager the sound still plays but no bullet appears.
    if (auto* pools = PoolManager::instance()) {
        const engine::Vec2 muzzle = shoot_point ? shoot_point->global_position() : global_position();
        // The direction has no vertical part, so the shot starts out level whatever the hero's
        // height.
        pools->spawn_enemy_bullet(bullet_scene, muzzle, {flip_dir(), 0}, nullptr, telemetry_name());
    }
}

}  // namespace game
