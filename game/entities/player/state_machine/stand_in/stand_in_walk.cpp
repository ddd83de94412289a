/*
 * Moves the hero through the shared apply_movement and picks the next posture from what that step
 * left.
 */
#include "game/entities/player/state_machine/stand_in/stand_in_walk.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game {

PlayerBaseState* StandInWalk::input(const engine::InputEvent&) { return jump_on_press(); }

PlayerBaseState* StandInWalk::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    apply_movement(delta);
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    // Both must be zero, so he stays in the walk while still slowing down.
    return player->get_movement_input() == 0 && player->velocity.x == 0 ? state_machine->tolvin_idle_state : nullptr;
}

}  // namespace game
