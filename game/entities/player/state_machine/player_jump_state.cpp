/*
 * Runs the rising part of a jump for either form, with forces read from the hero's config by his
 * current form. Entry gives the kick and subscribes to the two camera tween signals; the physics
 * step then moves the body and picks fall, walk or idle from velocity and floor contact. The
 * signal handlers and the step share need_move: while it is false, the step neither moves the body
 * nor leaves for the fall state. Exit drops the subscriptions and sets the flag back.
 */
#include "game/entities/player/state_machine/player_jump_state.h"

#include <algorithm>
#include <cmath>

#include "game/entities/player/player.h"
#include "game/entities/player/player_config.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"

namespace game {

double PlayerJumpState::jump_force() const {
    if (!player) return 0.0;
    return player->current_form == Player::Form::MEKK ? player->config.mekk_jump_force
                                                      : player->config.tolvin_jump_force;
}

double PlayerJumpState::jump_release_force() const {
    if (!player) return 1.0;
    return player->current_form == Player::Form::MEKK ? player->config.mekk_jump_release_force
                                                      : player->config.tolvin_jump_release_force;
}

void PlayerJumpState::_on_enter(const engine::Variant&) {
    if (player && player->jumps == 0) {
        player->velocity.y = static_cast<float>(-jump_force());
        ++player->jumps;
    }
    EventBus& bus = EventBus::get();
    // An id of 0 means not connected, so a repeated entry without an exit does not subscribe
    // twice.
    if (_pan_start_connection == 0) {
        _pan_start_connection = bus.camera_on_camera_start_tween.connect(this, &PlayerJumpState::_on_camera_start_tween);
    }
    if (_pan_end_connection == 0) {
        _pan_end_connection = bus.camera_on_camera_end_tween.connect(this, &PlayerJumpState::_on_camera_end_tween);
    }
}

void PlayerJumpState::_on_exit() {
    EventBus& bus = EventBus::get();
    bus.camera_on_camera_start_tween.disconnect(_pan_start_connection);
    bus.camera_on_camera_end_tween.disconnect(_pan_end_connection);
    _pan_start_connection = 0;
    _pan_end_connection = 0;
    // An exit during a pan has just dropped the handler that ends the hold, so the flag is set
    // back here; otherwise the next jump would start frozen.
    need_move = true;
}

PlayerBaseState* PlayerJumpState::input(const engine::InputEvent& event) {
    if (player) {
        if (pressed("jump") && player->jumps < 1) {
            player->velocity.y = static_cast<float>(-jump_force());
            ++player->jumps;
        } else if (released("jump")) {
            // The release force is a factor, not a speed: with 0.5, a rise of -300 becomes -150.
            player->velocity.y *= static_cast<float>(jump_release_force());
        }
    }
    return _custom_input(event);
}

PlayerBaseState* PlayerJumpState::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    const bool mekk = player->current_form == Player::Form::MEKK;
    _custom_physics_process(delta);
    if (need_move) {
        apply_movement(delta);
        // Y grows downward, so a positive value means the rise is over. Leaving here keeps the
        // jump counted; only the landing below clears the count.
        if (player->velocity.y > 0) return mekk ? state_machine->mekk_fall_state : state_machine->tolvin_fall_state;
    }
    if (player->is_on_floor()) {
        player->jumps = 0;
        if (std::abs(player->velocity.x) > 0.1f) {
            return mekk ? state_machine->mekk_walk_state : state_machine->tolvin_walk_state;
        }
        return mekk ? state_machine->mekk_idle_state : state_machine->tolvin_idle_state;
    }
    const auto force = static_cast<float>(jump_force());
    // Limits the speed kept for the next step in both directions: with a force of 400, -550
    // becomes -400. std::clamp needs ordered bounds, so the force must not be negative.
    player->velocity.y = std::clamp(player->velocity.y, -force, force);
    return nullptr;
}

PlayerBaseState* PlayerJumpState::_custom_input(const engine::InputEvent&) { return nullptr; }
void PlayerJumpState::_custom_physics_process(double) {}

bool PlayerJumpState::holds_for_pan(engine::Vec2 push_vector) const {
    if (push_vector == engine::Vec2(0, -1)) return true;
    return player && player->current_form == Player::Form::MEKK && push_vector == engine::Vec2(0, 1);
}

void PlayerJumpState::_on_camera_start_tween(engine::Vec2 push_vector) {
    if (!player || !holds_for_pan(push_vector)) return;
    need_move = false;
    player->velocity = {};
}

void PlayerJumpState::_on_camera_end_tween(engine::Vec2 push_vector) {
    if (!player || !holds_for_pan(push_vector)) return;
    // The held rise starts again with a full kick, which is not added to the jump count.
    player->velocity.y = static_cast<float>(-jump_force());
    need_move = true;
}

}  // namespace game
