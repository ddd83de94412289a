/*
 * Runs the form change as a timed state: entry checks the room overhead and starts the clock, and
 * either the animation's end or the clock calls complete(). That method swaps form, body, speed
 * and gravity and changes the state itself, so the physics step returns no state. Leaving early
 * goes through exit, which puts the standing collider back.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_to_mekk.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game {

TolvinToMekk::TolvinToMekk() : PlayerBaseState("TolvinToMekk") { animation_name = "to_mekk"; }

void TolvinToMekk::enter(const engine::Variant& params) {
    _elapsed = 0.0;
    _completed = false;
    listen_animation_finished([this](const std::string& finished) {
        if (is_animation_finish_actual(finished)) complete();
    });
    if (state_machine) {
        // Measured once, on entry; an obstacle that arrives during the animation does not alter
        // the outcome.
        cant_change_form = PlayerStateMachine::ray_hits(state_machine->left_change_form_raycast) ||
                           PlayerStateMachine::ray_hits(state_machine->right_change_form_raycast);
    }
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin to Mekk");
    play_sound(PlayerSoundController::PlayerSounds::SWITCH_FORM);
    if (player) player->velocity.x = 0;
}

void TolvinToMekk::exit() {
    PlayerBaseState::exit();
    cant_change_form = false;
    // An interrupted change must give the plain form its standing collider back. A finished one
    // skips this, as complete() sets _completed before it changes the state.
    if (!_completed && state_machine) state_machine->restore_standing_collider(true);
    change_state_done.emit();
}

PlayerBaseState* TolvinToMekk::physics_process(double delta) {
    if (!player) return nullptr;
    player->move_and_slide();
    _elapsed += delta;
    if (_elapsed >= ANIMATION_FALLBACK_TIME) complete();
    return nullptr;
}

void TolvinToMekk::complete() {
    // The animation's end and the fallback can both arrive, and a finish signal can come after
    // another state took over; just the first call made while this state is current has an effect.
    if (_completed || !player || !state_machine || state_machine->current_state != this) return;
    _completed = true;
    if (cant_change_form) {
        state_machine->change_state(state_machine->mekk_to_tolvin_state);
        change_state_done.emit();
        return;
    }
    // Form, body, speed and gravity are set before the state changes, so the armoured idle starts
    // with its own values.
    player->current_form = Player::Form::MEKK;
    player->apply_form_body();
    if (player->is_in_water) {
        player->current_movement_speed = player->config.mekk_water_movement_speed;
        player->current_gravity = player->config.mekk_water_gravity;
    } else {
        player->current_movement_speed = player->config.mekk_movement_speed;
        player->current_gravity = player->config.gravity;
    }
    state_machine->change_state(state_machine->mekk_idle_state);
    change_state_done.emit();
}

}  // namespace game
