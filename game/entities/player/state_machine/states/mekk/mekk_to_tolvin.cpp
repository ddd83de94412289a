#include "game/entities/player/state_machine/states/mekk/mekk_to_tolvin.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/game_names.h"

namespace game {

MekkToTolvin::MekkToTolvin() : PlayerBaseState("MekkToTolvin") { animation_name = "mekk_to_tolvin"; }

void MekkToTolvin::enter(const engine::Variant& params) {
    _elapsed = 0.0;
    _completed = false;
    listen_animation_finished([this](const std::string& finished) {
        if (is_animation_finish_actual(finished)) complete();
    });
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk to Tolvin");
    play_sound(PlayerSoundController::PlayerSounds::SWITCH_FORM);
    if (player) player->velocity = {};
}

void MekkToTolvin::exit() {
    PlayerBaseState::exit();
    change_state_done.emit();
}

PlayerBaseState* MekkToTolvin::physics_process(double delta) {
    if (!player) return nullptr;
    player->velocity = {};
    player->move_and_slide();
    _elapsed += delta;
    if (_elapsed >= ANIMATION_FALLBACK_TIME) complete();
    return nullptr;
}

void MekkToTolvin::complete() {
    if (_completed || !player || !state_machine || state_machine->current_state != this) return;
    _completed = true;
    player->current_form = Player::Form::TOLVIN;
    const bool water = player->is_in_water;
    player->current_movement_speed = water ? player->config.tolvin_water_movement_speed : player->config.tolvin_movement_speed;
    player->current_gravity = water ? player->config.tolvin_water_gravity : player->config.gravity;
    const float sprite_y = player->sprite ? player->sprite->position().y : 0.0f;
    const engine::Dictionary params{{GameNames::PARAM_OFFSET, static_cast<double>(sprite_y)}};
    state_machine->change_state(water ? state_machine->tolvin_swiming_idle_state : state_machine->tolvin_fall_state, params);
    change_state_done.emit();
}

}  // namespace game
