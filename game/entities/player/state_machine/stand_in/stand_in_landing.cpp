/*
 * Holds the landing pose until its animation ends, a jump is pressed, or a step finds the floor
 * gone or movement input.
 */
#include "game/entities/player/state_machine/stand_in/stand_in_landing.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game {

void StandInLanding::enter(const engine::Variant& params) {
    StandInPosture::enter(params);
    if (!player || !state_machine) return;
    // A callback has no return value to name the next state, so it calls change_state itself.
    listen_animation_finished([this](const std::string& finished) {
        if (is_animation_finish_actual(finished)) state_machine->change_state(state_machine->tolvin_idle_state);
    });
}

PlayerBaseState* StandInLanding::input(const engine::InputEvent&) { return jump_on_press(); }

PlayerBaseState* StandInLanding::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    player->velocity = player->velocity.move_toward({}, static_cast<float>(delta));
    player->move_and_slide();
    // Checked before input, so a hero without a floor falls even while a direction is held.
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    return player->get_movement_input() != 0 ? state_machine->tolvin_walk_state : nullptr;
}

}  // namespace game
