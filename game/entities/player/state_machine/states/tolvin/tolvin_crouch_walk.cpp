/*
 * Moves the hero crouched and decides each tick whether he falls, stands up, stops or goes on.
 * Letting "crouch" go is answered at once in input(), and physics_process() asks again each tick
 * while it is not held, so he rises as soon as a low ceiling ends. Both use stand_up_state() for
 * the choice.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_crouch_walk.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"

namespace game {

TolvinCrouchWalk::TolvinCrouchWalk() : PlayerMoveState("TolvinCrouchWalk") {
    animation_name = "crouch_walk";
    set_tuning(PlayerMoveTuning::crouching());
}

void TolvinCrouchWalk::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    set_debug_state_label("Tolvin Crouch Walk");
}

void TolvinCrouchWalk::exit() {
    // Gives back the one-way bit that drop_through() may have cleared; left out, he would go on
    // falling through such platforms.
    if (player) player->set_collision_mask(player->collision_mask() | Player::ONE_WAY_LAYER);
    if (state_machine) state_machine->restore_standing_collider();
    PlayerMoveState::exit();
}

// Uses player and state_machine unchecked, so callers test both first. Null means there is no room
// yet.
PlayerBaseState* TolvinCrouchWalk::stand_up_state() const {
    if (!tolvin_rules::can_stand_up(*state_machine)) return nullptr;
    return player->velocity.x == 0 ? state_machine->tolvin_idle_state : state_machine->tolvin_walk_state;
}

PlayerBaseState* TolvinCrouchWalk::input(const engine::InputEvent&) {
    if (!player || !state_machine || !released("crouch")) return nullptr;
    return stand_up_state();
}

PlayerBaseState* TolvinCrouchWalk::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    apply_movement(delta);
    tolvin_rules::drop_through(*this, *player);
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    if (!held("crouch")) {
        if (PlayerBaseState* standing = stand_up_state()) return standing;
        // Asked only after standing up was refused, so a normal rise wins over the forced one.
        if (state_machine->crouch_is_dead_end()) {
            state_machine->force_stand_up();
            return state_machine->tolvin_idle_state;
        }
    }
    if (player->get_movement_input() == 0 && player->velocity.x == 0) return state_machine->tolvin_crouch_state;
    return nullptr;
}

}  // namespace game
