/*
 * Plays the landing and leaves it in one of two ways: the end of the animation leads to idle, or a
 * key or lost ground ends it sooner. input() takes the jump and the form change, settle_rules()
 * the rest.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_landing.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"

namespace game {

TolvinLanding::TolvinLanding() : PlayerBaseState("TolvinLanding") { animation_name = "landing"; }

void TolvinLanding::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Landing");
    // The listener below uses state_machine unchecked, so it is not set up without one.
    if (!state_machine) return;
    listen_animation_finished([this](const std::string& finished) {
        // Only the end of this state's own current animation counts.
        if (is_animation_finish_actual(finished)) state_machine->change_state(state_machine->tolvin_idle_state);
    });
}

PlayerBaseState* TolvinLanding::input(const engine::InputEvent&) {
    if (!state_machine) return nullptr;
    if (pressed("jump")) return state_machine->tolvin_jump_state;
    if (pressed("form_toggle")) state_machine->change_state(state_machine->tolvin_to_mekk_state);
    return nullptr;
}

PlayerBaseState* TolvinLanding::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    player->velocity = player->velocity.move_toward({}, static_cast<float>(delta));
    player->move_and_slide();
    // Asked after the move, so the floor test sees this tick's position.
    return tolvin_rules::settle_rules(*this);
}

}  // namespace game
