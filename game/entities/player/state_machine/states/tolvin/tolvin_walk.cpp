/*
 * Moves the walking hero with the shared movement of the base state, then reads the result to
 * choose what follows. Presses go through the ground rules in input; the physics step handles
 * losing the floor, crouching and stopping, in that order.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_walk.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"

namespace game {

TolvinWalk::TolvinWalk() : PlayerMoveState("TolvinWalk") { animation_name = "walk"; }

void TolvinWalk::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    set_debug_state_label("Tolvin Walk");
}

PlayerBaseState* TolvinWalk::input(const engine::InputEvent&) { return tolvin_rules::ground_input(*this); }

PlayerBaseState* TolvinWalk::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    // Runs first, so the floor and speed tests below see this step's position and velocity.
    apply_movement(delta);
    const int move = player->get_movement_input();
    if (!player->is_on_floor()) {
        if (!player->is_in_water) return state_machine->tolvin_fall_state;
        return move != 0 ? state_machine->tolvin_swiming_state : state_machine->tolvin_swiming_idle_state;
    }
    if (unlocked() && held("crouch")) return state_machine->tolvin_crouch_walk_state;
    // Both must hold: with no direction pressed but velocity.x still at 12 he keeps braking in
    // this state.
    if (move == 0 && player->velocity.x == 0) return state_machine->tolvin_idle_state;
    return nullptr;
}

}  // namespace game
