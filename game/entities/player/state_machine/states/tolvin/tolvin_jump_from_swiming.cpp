/*
 * Kicks the hero upward once on entry, then steers him each tick until he is out of the bottom
 * water area and the ordinary jump takes over.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_jump_from_swiming.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game {

TolvinJumpFromSwiming::TolvinJumpFromSwiming() : PlayerBaseState("TolvinJumpFromSwiming") {
    animation_name = "jump_from_swiming";
}

void TolvinJumpFromSwiming::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin jump from water");
    // Up is negative y. The kick replaces the vertical speed, so with a force of 300 he leaves at
    // -300 whether he was sinking or rising.
    if (player) player->velocity.y = static_cast<float>(-player->config.tolvin_jump_force);
}

PlayerBaseState* TolvinJumpFromSwiming::physics_process(double) {
    if (!player || !state_machine) return nullptr;
    const int move = player->get_movement_input();
    if (move != 0) player->flip(move > 0);
    player->velocity.x = static_cast<float>(move * player->current_movement_speed);
    player->move_and_slide();
    return player->is_in_water_bottom_area ? nullptr : state_machine->tolvin_jump_state;
}

}  // namespace game
