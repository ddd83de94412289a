/*
 * Starts a hit's knock-back and moves the body through it until the timer runs out. _velocity
 * carries the push between steps, so begin_knockback must run before the first knockback_over, and
 * exit undoes the input lock.
 */
#include "game/entities/player/state_machine/player_take_damage_state.h"

#include "game/entities/player/player.h"
#include "game/global/global.h"

namespace game {

void PlayerTakeDamageState::begin_knockback(engine::Vec2 push, PlayerSoundController::PlayerSounds sound) {
    _velocity = push;
    play_sound(sound);
    player->start_invulnerable_blink(invulnerable_time);
    _timer = fallback_time;
    if (auto* global = Global::instance()) global->set_input_locked(true);
    player->is_unvulnerable = true;
}

void PlayerTakeDamageState::exit() {
    if (auto* global = Global::instance()) global->set_input_locked(false);
    if (player) player->is_can_flip = true;
    PlayerBaseState::exit();
}

bool PlayerTakeDamageState::knockback_over(double gravity, double delta) {
    _velocity.x = static_cast<float>(player->my_move_toward(_velocity.x, 0.0, KNOCKBACK_BRAKE * delta));
    _velocity.y += static_cast<float>(gravity * delta);
    player->velocity = _velocity;
    player->move_and_slide();
    // Keeps what the slide left, so a wall or floor that stopped the body also ends that part of
    // the push.
    _velocity = player->velocity;
    _timer -= delta;
    return _timer <= 0;
}

}  // namespace game
