/*
 * Turns a hit's push into a short slide with input locked, then picks the next posture. enter
 * loads _velocity and _timer, each physics step works on both, and exit gives input and turning
 * back.
 */
#include "game/entities/player/state_machine/stand_in/stand_in_take_damage.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/game_names.h"
#include "game/global/global.h"

namespace game {

namespace {
void set_input_locked(bool locked) {
    Global::get().set_input_locked(locked);
}
}  // namespace

void StandInTakeDamage::enter(const engine::Variant& params) {
    StandInPosture::enter(params);
    if (!player || !state_machine) return;
    _velocity = param(params, GameNames::PARAM_KNOCKBACK_DIRECTION).as_vec2();
    _timer = DURATION_SEC;
    player->start_invulnerable_blink(BLINK_SEC);
    set_input_locked(true);
    player->is_unvulnerable = true;
}

void StandInTakeDamage::exit() {
    set_input_locked(false);
    if (player) player->is_can_flip = true;
    StandInPosture::exit();
}

PlayerBaseState* StandInTakeDamage::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    _velocity.x = static_cast<float>(player->my_move_toward(_velocity.x, 0.0, BRAKE * delta));
    _velocity.y += static_cast<float>(player->config.gravity * delta);
    player->velocity = _velocity;
    player->move_and_slide();
    // Takes over the slide's result, so speed lost against a wall or floor does not return on the
    // next step.
    _velocity = player->velocity;
    _timer -= delta;
    // With steps of 0.1 s the timer goes 0.15, 0.05, -0.05, so the third step leaves.
    if (_timer > 0) return nullptr;
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    player->jumps = 0;
    return player->current_input_vector.x != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_idle_state;
}

}  // namespace game
