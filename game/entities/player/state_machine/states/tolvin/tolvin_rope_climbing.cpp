/*
 * Keeps the hero on a rope by looking the rope up again each tick and setting his x to it. enter()
 * takes hold, physics_process() climbs and decides when he lets go, and input() only turns him.
 * The sprite's sideways shift is stored on entry and on each turn, and applied in
 * physics_process(). exit() puts the sprite back for the states that follow.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_rope_climbing.h"

#include <algorithm>

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/game_names.h"

namespace game {

TolvinRopeClimbing::TolvinRopeClimbing() : PlayerBaseState("TolvinRopeClimbing") { animation_name = "rope_climbing"; }

// Empty when there is no detector or no climb area overlaps it; physics_process() takes that as
// the end of the rope.
std::optional<float> TolvinRopeClimbing::rope_x() const {
    if (!state_machine || !state_machine->rope_detector) return std::nullopt;
    for (engine::Area2D* area : state_machine->rope_detector->get_overlapping_areas()) {
        if (area->is_in_group(GameNames::GROUP_ROPE_CLIMB)) return area->global_position().x;
    }
    return std::nullopt;
}

void TolvinRopeClimbing::set_shift(float shift) { _shift = shift; }

void TolvinRopeClimbing::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Rope Climbing");
    if (!player) return;
    // The sign follows the facing, and physics_process() multiplies by the facing again: -7 * 1
    // and 7 * -1 both place the sprite at -7 under the flip base.
    set_shift(player->facing() > 0 ? -offset : offset);
    const std::optional<float> x = rope_x();
    // If no rope is found he takes no hold, and the first physics tick then falls.
    if (!player->is_on_rope && x) {
        player->rope_x = *x;
        player->try_grab_rope();
    }
}

void TolvinRopeClimbing::exit() {
    if (player && player->sprite) player->sprite->set_position({0, player->sprite->position().y});
    // Standing still on the rope pauses the sprite; without this the next state could begin with a
    // frozen one.
    if (player && player->sprite && !player->sprite->is_playing()) player->sprite->play();
    PlayerBaseState::exit();
}

PlayerBaseState* TolvinRopeClimbing::input(const engine::InputEvent&) {
    if (!player) return nullptr;
    if (pressed("left")) {
        player->flip(false);
        set_shift(offset);
    } else if (pressed("right")) {
        player->flip(true);
        set_shift(-offset);
    }
    return nullptr;
}

PlayerBaseState* TolvinRopeClimbing::process(double delta) {
    _sound_timer = std::max(0.0, _sound_timer - delta);
    return nullptr;
}

PlayerBaseState* TolvinRopeClimbing::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    // Up is negative: "up" alone gives -1, "crouch" alone 1, and both together 0.
    const float climb = (held("crouch") ? 1.0f : 0.0f) - (held("up") ? 1.0f : 0.0f);
    if (!player->is_on_rope) return state_machine->tolvin_fall_state;
    const std::optional<float> x = rope_x();
    if (!x) {
        player->release_rope();
        return state_machine->tolvin_fall_state;
    }
    player->rope_x = *x;
    // Only x is set, so he stays on the rope while his height remains his own.
    player->set_global_position({*x, player->global_position().y});
    // The sprite sits under the flip base, so its shift is measured along his facing.
    if (player->sprite) player->sprite->set_position({_shift * static_cast<float>(player->facing()), player->sprite->position().y});
    if (unlocked()) {
        // At a climb speed of 60 and a tick of 1/60 s, "up" lifts him 1 px.
        player->translate({0, static_cast<float>(climb * player->config.tolvin_climb_speed * delta)});
        if (climb != 0) {
            // Resumes where the climb stopped.
            if (player->sprite && !player->sprite->is_playing()) player->sprite->play();
            // The timer stops at 0 in process(), so a climb after a pause sounds at once.
            if (_sound_timer <= 0) {
                play_sound(PlayerSoundController::PlayerSounds::ROPE_CLIMB);
                _sound_timer = CLIMB_SOUND_TIME;
            }
        } else if (player->sprite) {
            player->sprite->pause();
        }
    }
    player->move_and_slide();
    if (!unlocked() || !pressed("jump")) return nullptr;
    // The fall state grabs no rope while this runs; otherwise "up" still held would bring him
    // straight back.
    player->rope_relise_time = Player::ROPE_RELEASE_GUARD_SEC;
    player->release_rope();
    if (state_machine->crouch_obstacle_check() && climb < 0) {
        // Counts the jump as used: the fall refills its grace time when entered from here, and
        // only the jump count then stops a jump in the air.
        player->jumps = 1;
        return state_machine->tolvin_fall_state;
    }
    return state_machine->tolvin_jump_state;
}

}  // namespace game
