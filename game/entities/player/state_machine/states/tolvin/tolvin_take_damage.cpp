#include "game/entities/player/state_machine/states/tolvin/tolvin_take_damage.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/game_names.h"
#include "game/global/global.h"

namespace game {

TolvinTakeDamage::TolvinTakeDamage() : PlayerBaseState("TolvinTakeDamage") { animation_name = "take_damage"; }

void TolvinTakeDamage::enter(const engine::Variant& params) {
    if (!player || !state_machine) return;
    if (player->is_on_rope) player->release_rope();
    const engine::Vec2 push = param(params, GameNames::PARAM_KNOCKBACK_DIRECTION).as_vec2();
    if (!state_machine->crouch_obstacle_check()) {
        PlayerBaseState::enter(params);
        _velocity = push;
    } else {
        _velocity = {push.x, 0};
    }
    set_debug_state_label("Tolvin Take Damage");
    play_sound(PlayerSoundController::PlayerSounds::TOLVIN_TAKE_DAMAGE);
    player->start_invulnerable_blink(invulnerable_time);
    _timer = fallback_time;
    if (auto* global = Global::instance()) global->set_input_locked(true);
    player->is_unvulnerable = true;
}

void TolvinTakeDamage::exit() {
    if (auto* global = Global::instance()) global->set_input_locked(false);
    if (player) player->is_can_flip = true;
    PlayerBaseState::exit();
}

PlayerBaseState* TolvinTakeDamage::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    _velocity.x = static_cast<float>(player->my_move_toward(_velocity.x, 0.0, KNOCKBACK_BRAKE * delta));
    _velocity.y += static_cast<float>(player->config.gravity * delta);
    player->velocity = _velocity;
    player->move_and_slide();
    _velocity = player->velocity;
    _timer -= delta;
    if (_timer > 0) return nullptr;
    if (player->is_on_floor()) player->jumps = 0;
    const engine::Vec2 wish = player->current_input_vector;
    if (player->is_in_water) return wish.x != 0 ? state_machine->tolvin_swiming_state : state_machine->tolvin_swiming_idle_state;
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    if (state_machine->crouch_obstacle_check() || wish.y == -1) return state_machine->tolvin_crouch_state;
    return wish.x != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_idle_state;
}

}  // namespace game
