/*
 * Steers the swimming hero once per physics step. The keys choose a stroke, a dive or a sink, the
 * velocity is built from that and the body moved, and only then do stillness, floor and water
 * choose the next state. Entry and exit bracket the camera listeners that switch need_move, and
 * while it is off the physics step neither moves him nor changes the state.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_swiming.h"

#include <algorithm>

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_swim_pan.h"

namespace game {

TolvinSwiming::TolvinSwiming() : PlayerBaseState("TolvinSwiming") { animation_name = "swiming"; }

void TolvinSwiming::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Swiming");
    listen_vertical_pans(this, need_move);
}

void TolvinSwiming::exit() {
    stop_listen_vertical_pans(this);
    is_pop = false;
    // With the listeners gone, the end of a pan no longer reaches this object, so a flag left
    // false would freeze the next visit.
    need_move = true;
    PlayerBaseState::exit();
}

PlayerBaseState* TolvinSwiming::process(double delta) {
    // Neither enter nor exit resets this timer, so a quick return keeps the rest of the interval.
    _sound_timer = std::max(0.0, _sound_timer - delta);
    return nullptr;
}

PlayerBaseState* TolvinSwiming::physics_process(double) {
    if (!player || !state_machine || !need_move) return nullptr;
    const PlayerConfig& config = player->config;
    // The stroke wins when both it and "crouch" are held.
    is_pop = unlocked() && state_machine->swim_up_pressed();
    is_dive = !is_pop && unlocked() && held("crouch");
    const int move = player->get_movement_input();
    if (move != 0) player->flip(move > 0);
    const double speed = config.tolvin_water_swiming_speed;
    player->velocity.x = static_cast<float>(std::clamp(move * speed, -speed, speed));
    double vy = player->velocity.y;
    if (is_pop) {
        vy = std::max(vy - config.tolvin_water_pop, -config.tolvin_water_max_pop);
    } else if (is_dive) {
        // The lower limit of -1 cuts leftover upward speed at once, here and in the sinking
        // branch: a sum of -38 becomes -1.
        vy = std::clamp(vy + config.tolvin_water_dive, -1.0, config.tolvin_water_max_dive);
    } else {
        vy = std::clamp(vy + config.tolvin_water_gravity, -1.0, config.tolvin_water_max_gravity);
    }
    player->velocity.y = static_cast<float>(vy);
    player->move_and_slide();
    if (_sound_timer <= 0) {
        play_sound(PlayerSoundController::PlayerSounds::SWIMING);
        _sound_timer = SWIMING_SOUND_TIME;
    }
    // Tested before floor and water, so a hero at rest goes to the floating state even on the
    // bottom; that state then makes its own floor and water checks.
    if (move == 0 && player->velocity.x == 0 && !is_pop && !is_dive) return state_machine->tolvin_swiming_idle_state;
    if (player->is_on_floor() && player->is_in_water) {
        if (unlocked() && held("crouch")) return move != 0 ? state_machine->tolvin_crouch_walk_state : state_machine->tolvin_crouch_state;
        return move != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_idle_state;
    }
    if (!player->is_in_water) {
        if (player->is_on_floor()) return move != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_landing_state;
        return player->velocity.y > 0 ? state_machine->tolvin_fall_state : state_machine->tolvin_jump_from_swiming_state;
    }
    return nullptr;
}

}  // namespace game
