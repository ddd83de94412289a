/*
 * Freezes the hero while the change-back animation plays, then turns him into the plain form. Both
 * the end of the animation and the elapsed time call _complete(), whichever comes first. exit()
 * undoes the freeze in either case and tells a finished change from a broken-off one by
 * _completed.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_to_tolvin.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/game_names.h"
#include "game/global/global.h"

namespace game {

MekkToTolvin::MekkToTolvin() : PlayerBaseState("MekkToTolvin") { animation_name = "mekk_to_tolvin"; }

void MekkToTolvin::enter(const engine::Variant& params) {
    _elapsed = 0.0;
    _completed = false;
    listen_animation_finished([this](const std::string& finished) {
        if (is_animation_finish_actual(finished)) _complete();
    });
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk to Tolvin");
    play_sound(PlayerSoundController::PlayerSounds::SWITCH_FORM);
    Global::get().set_no_gravity(true);
    if (player) player->velocity = {};
}

void MekkToTolvin::exit() {
    PlayerBaseState::exit();
    // Broken off before _complete(), the change never applied the new body, so the standing
    // collider is restored here.
    if (!_completed && state_machine) state_machine->restore_standing_collider(true);
    change_state_done.emit();
    if (player) player->velocity = {};
    // The switch is global, so it has to be turned back on each way out or gravity would stay off
    // in the next state.
    Global::get().set_no_gravity(false);
}

PlayerBaseState* MekkToTolvin::physics_process(double delta) {
    _elapsed += delta;
    if (_elapsed >= ANIMATION_FALLBACK_TIME) _complete();
    return nullptr;
}

void MekkToTolvin::_complete() {
    // Lets the change happen once and ignores an animation end that arrives after another state
    // has taken over.
    if (_completed || !player || !state_machine || state_machine->current_state != this) return;
    // Set before change_state, because exit() reads it and would otherwise treat the change as
    // broken off.
    _completed = true;
    player->current_form = Player::Form::TOLVIN;
    player->apply_form_body();
    const bool water = player->is_in_water;
    const PlayerConfig& config = player->config;
    // Speed and gravity are replaced by the plain form's values, for water or land, before the
    // next state starts.
    player->current_movement_speed = water ? config.tolvin_water_movement_speed : config.tolvin_movement_speed;
    player->current_gravity = water ? config.tolvin_water_gravity : config.gravity;
    const engine::Dictionary params{{GameNames::PARAM_OFFSET, water ? water_sprite_offset : fall_sprite_offset}};
    state_machine->change_state(water ? state_machine->tolvin_swiming_idle_state : state_machine->tolvin_fall_state, params);
}

}  // namespace game
