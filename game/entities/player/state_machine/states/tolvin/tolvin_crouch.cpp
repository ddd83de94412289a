/*
 * Keeps the hero crouched in place, braking him each tick until a direction, lost ground or room
 * to stand leads elsewhere. input() and process() both look for a held direction;
 * physics_process() does the drop, the braking and the standing up. A drop clears the one-way bit
 * of his collision mask, and exit() sets it again.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_crouch.h"

#include <algorithm>

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"

namespace game {

TolvinCrouch::TolvinCrouch() : PlayerBaseState("TolvinCrouch") { animation_name = "crouch"; }

void TolvinCrouch::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Crouch");
}

void TolvinCrouch::exit() {
    // Undoes drop_through() on whatever way out is taken, so the next one-way platform can carry
    // him. Setting a bit that is already set changes nothing.
    if (player) player->set_collision_mask(player->collision_mask() | Player::ONE_WAY_LAYER);
    if (state_machine) state_machine->restore_standing_collider();
    PlayerBaseState::exit();
}

PlayerBaseState* TolvinCrouch::input(const engine::InputEvent&) {
    return state_machine && (held("left") || held("right")) ? state_machine->tolvin_crouch_walk_state : nullptr;
}

// Also while input is locked: a hit that ends crouched with a direction held walks on.
PlayerBaseState* TolvinCrouch::process(double) {
    return state_machine && (held("left") || held("right")) ? state_machine->tolvin_crouch_walk_state : nullptr;
}

PlayerBaseState* TolvinCrouch::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    tolvin_rules::drop_through(*this, *player);
    const int move = player->get_movement_input();
    if (move != 0) player->flip(move > 0);
    const double speed = player->current_movement_speed;
    const double vx = player->my_move_toward(player->velocity.x, 0.0, player->config.tolvin_movement_deceleration * delta);
    // Caps the speed he came in with as well as braking it: at 200 with a braking step of 10 and a
    // current speed of 60, 190 is cut to 60.
    player->velocity.x = static_cast<float>(std::clamp(vx, -speed, speed));
    player->move_and_slide();
    // Comes after the move, so a drop made above can turn into a fall in the same tick.
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    if (held("crouch")) return nullptr;
    if (tolvin_rules::can_stand_up(*state_machine)) {
        return player->current_input_vector.x == 0 ? state_machine->tolvin_idle_state : state_machine->tolvin_walk_state;
    }
    // No room to stand and the machine reports a dead end: he is forced upright, as waiting for
    // room would keep him here.
    if (state_machine->crouch_is_dead_end()) {
        state_machine->force_stand_up();
        return state_machine->tolvin_idle_state;
    }
    return nullptr;
}

}  // namespace game
