/*
 * Brakes the standing hero and passes him on to a jump, a walk or a fall. input() looks only for a
 * fresh "jump"; physics_process() brakes and moves him before it tests the rest.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_idle.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/global.h"

namespace game {

TolvinIdle::TolvinIdle() : PlayerMoveState("TolvinIdle") { animation_name = "idle"; }

void TolvinIdle::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    set_debug_state_label("Tolvin Idle");
}

PlayerBaseState* TolvinIdle::input(const engine::InputEvent&) {
    if (!state_machine || !get_tree()->input().is_action_just_pressed("jump")) return nullptr;
    return state_machine->tolvin_jump_state;
}

PlayerBaseState* TolvinIdle::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    player->velocity.x = static_cast<float>(player->my_move_toward(player->velocity.x, 0.0, get_deceleration() * delta));
    player->move_and_slide();
    // The lock bars walking only; braking and falling go on under it.
    const bool unlocked = !Global::get().input_locked();
    // Past half strength only, so a stick at 0.4 leaves him standing. Tested before the floor, so
    // walking wins over falling in that tick.
    if (unlocked && std::abs(player->current_input_vector.x) > 0.5f) return state_machine->tolvin_walk_state;
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    return nullptr;
}

}  // namespace game
