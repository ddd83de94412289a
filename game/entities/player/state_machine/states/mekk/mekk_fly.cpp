/*
 * Flies the armoured form: physics_process steers and lands it, process drains energy, and input
 * ends the flight on a held crouch. Crouch, water and spent energy all lead into the fall, while
 * touching the floor leads into the landing. is_rise ties "fly" to both the vertical speed and the
 * flight sound. enter opens the camera connections and the water sensor, and exit must close them
 * and stop the sound.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_fly.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/physics/area_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_energy_controller.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"

namespace game {

namespace {
// Only straight up or down counts, so a sideways pan such as (1, 0) does not hold the flight.
bool vertical(engine::Vec2 push) { return push == engine::Vec2(0, -1) || push == engine::Vec2(0, 1); }
}  // namespace

MekkFly::MekkFly() : PlayerBaseState("MekkFly") { animation_name = "mekk_fly"; }

void MekkFly::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Fly");
    if (!player || !state_machine) return;
    EventBus& bus = EventBus::get();
    bus.camera_on_camera_start_tween.connect(this, [this](engine::Vec2 push) {
        if (!vertical(push)) return;
        need_move = false;
        player->velocity = {};
    });
    bus.camera_on_camera_end_tween.connect(this, [this](engine::Vec2 push) {
        if (vertical(push)) need_move = true;
    });
    if (water_area) {
        water_area->set_monitoring(true);
        water_area->area_entered.connect(this, [this](engine::Area2D* area) {
            if (area && area->is_in_group(GameNames::GROUP_WATER) && state_machine) {
                // A signal handler cannot return the next state, so it changes it directly.
                state_machine->change_state(state_machine->mekk_fall_state);
            }
        });
    }
    mekk_rules::aim_front(*this);
    // Must be set before the sound starts, because _play_fly_sound picks its stream by it.
    is_rise = unlocked() && held("fly");
    _play_fly_sound();
}

void MekkFly::exit() {
    EventBus& bus = EventBus::get();
    bus.camera_on_camera_start_tween.disconnect_owner(this);
    bus.camera_on_camera_end_tween.disconnect_owner(this);
    if (water_area) {
        water_area->area_entered.disconnect_owner(this);
        // Nobody else reads the sensor: a hero on the ground does not pay for it.
        water_area->set_monitoring(false);
    }
    if (_sound) _sound->stop();
    _sound_rise = -1;
    is_rise = false;
    need_move = true;
    PlayerBaseState::exit();
}

PlayerBaseState* MekkFly::input(const engine::InputEvent& event) {
    mekk_rules::fire_press(event);
    if (!player || !state_machine || !held("crouch")) return nullptr;
    // Of the ways out of the flight here, only this one starts the cooldown.
    player->fly_cooldown_timer = player->config.mekk_fly_cooldown;
    return state_machine->mekk_fall_state;
}

PlayerBaseState* MekkFly::process(double delta) {
    if (!player || !state_machine || !player->energy_controller) return nullptr;
    PlayerEnergyController& energy = *player->energy_controller;
    // Drains by time, also while a room change holds the hero: a loss of 10 per second takes 1
    // over 0.1 s.
    energy.spend_energy(player->config.mekk_air_energy_loss * delta);
    return energy.current_energy <= 0 ? state_machine->mekk_fall_state : nullptr;
}

PlayerBaseState* MekkFly::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    play_animation(player->is_firing ? animation_name + "_fire" : animation_name);
    mekk_rules::aim_front(*this);
    if (!need_move) return nullptr;
    flight_step(delta);
    return player->is_on_floor() ? state_machine->mekk_landing_state : nullptr;
}

// The vertical speed is set each step, not accumulated (the hero's gravity, added after the
// step, never reaches a slide), and the two vertical settings are applied per step.
void MekkFly::flight_step(double delta) {
    const PlayerConfig& config = player->config;
    is_rise = unlocked() && held("fly");
    // Starts a sound only when rising changes, since a restart on each step would cut it off again
    // and again.
    if (_sound_rise != (is_rise ? 1 : 0)) _play_fly_sound();
    const int move = player->get_movement_input();
    if (move != 0) player->flip(move > 0);
    const double speed = config.mekk_air_movement_speed;
    double vx = move != 0 ? player->my_move_toward(player->velocity.x, move * speed, config.mekk_air_movement_acceleration * delta)
                          : player->my_move_toward(player->velocity.x, 0.0, config.mekk_air_movement_deceleration * delta);
    // The limit also cuts speed brought in from another state: at a limit of 100, an entry at 180
    // is down to at most 100 after one step.
    player->velocity.x = static_cast<float>(std::clamp(vx, -speed, speed));
    // Up is negative: a rise setting of 6000 at a step of 1/60 s gives -100.
    player->velocity.y = static_cast<float>(is_rise ? -config.mekk_air_rise_speed * delta : config.mekk_air_glide_speed * delta);
    player->move_and_slide();
}

void MekkFly::_play_fly_sound() {
    if (!_sound) {
        // Made on first use and kept as a child for later flights.
        _sound = create_child<engine::AudioStreamPlayer>("FlySound");
        _sound->set_bus("SFX");
    }
    _sound->set_stream(engine::AudioLibrary::get().load(is_rise ? FLY_SOUND : FLY_NEUTRAL_SOUND));
    _sound->play();
    _sound_rise = is_rise ? 1 : 0;
}

}  // namespace game
