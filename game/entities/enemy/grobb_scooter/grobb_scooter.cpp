/*
 * Assembles the rider with four states as children of his state machine, idle first, and gives
 * those states the wall test they steer by. The first turn toward the hero is made here, outside
 * the states.
 */
#include "game/entities/enemy/grobb_scooter/grobb_scooter.h"

#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_dead_state.h"
#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_idle_state.h"
#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_knockback_state.h"
#include "game/entities/enemy/grobb_scooter/states/grobb_scooter_run_state.h"
#include "game/entities/player/player.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

GrobbScooter::GrobbScooter() : GroundSnarvel("GrobbScooter") {
    build_ground_parts({16, 18}, {18, 18}, SPRITE_SHEET, "audio/sfx/scooter_dead");
    state_machine = create_child<BaseStateMachine>();
    idle_state = state_machine->create_child<GrobbScooterIdleState>();
    run_state = state_machine->create_child<GrobbScooterRunState>();
    knockback_state = state_machine->create_child<GrobbScooterKnockbackState>();
    dead_state = state_machine->create_child<GrobbScooterDeadState>();
    initial_state = idle_state;
}

GrobbScooter::~GrobbScooter() = default;

void GrobbScooter::_enemy_process(double) {
    // The flag is set only when every condition holds, so a missing hero just delays the turn to a
    // later frame.
    if (_first_show || is_dead || !player.get() || !is_on_screen()) return;
    _first_show = true;
    flip_toward_hero();
}

bool GrobbScooter::blocked(float direction) const {
    if (wall_ahead()) return true;
    // The normal points away from the wall: riding right (1) into a wall with normal -1 gives -1,
    // blocked; a wall behind gives 1 and is ignored.
    return is_on_wall() && get_wall_normal().x * direction < 0;
}

}  // namespace game
