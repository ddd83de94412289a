/*
 * Keeps the pistol enemy running: process() counts down to the next shot, while physics_process()
 * moves him first and then looks for a reason to fall, turn, hop or stop. A hop or fall changes
 * state through the state machine, and going idle is told by the return value.
 */
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_run_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_jump_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

void CrudgeonPistolRunState::enter(const engine::Variant&) {
    CrudgeonPistol& pistol = owner();
    pistol.is_agro = true;
    pistol.sprite->play("run");
    move_direction = pistol.flip_dir();
    shot_left = pistol.first_shot_delay;
}

BaseState* CrudgeonPistolRunState::process(double delta) {
    CrudgeonPistol& pistol = owner();
    if (pistol.is_dead) return nullptr;
    shot_left -= delta;
    if (shot_left <= 0.0) {
        pistol.shoot();
        shot_left = pistol.shoot_interval;
    }
    return nullptr;
}

BaseState* CrudgeonPistolRunState::physics_process(double delta) {
    CrudgeonPistol& pistol = owner();
    pistol.move_forward(move_direction, delta);
    // The returned pointer has no room for a force, so the change is made here with its parameter,
    // and nullptr asks for no further one.
    const auto jump = [&pistol](float force) {
        pistol.state_machine->change_state(pistol.jump_state, engine::Variant(force));
        return nullptr;
    };
    if (!pistol.is_on_floor()) return jump(0.0f);
    // Turning does not end the step: the gap and screen checks below still run.
    if (Enemy::ray_hits(pistol.wall_top_check_ray)) {
        move_direction = pistol.turn_around();
    } else if (Enemy::ray_hits(pistol.wall_check_ray)) {
        return jump(pistol.jump_force);
    }
    if (pistol.pit_ahead()) return jump(pistol.jump_force);
    return pistol.is_on_screen() ? nullptr : pistol.idle_state;
}

}  // namespace game
