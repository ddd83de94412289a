#include "game/entities/player/state_machine/player_move_state.h"

#include "game/entities/player/player.h"
#include "game/entities/player/player_config.h"

namespace game {

namespace {

std::string_view form_prefix(const Player& hero) {
    return hero.current_form == Player::Form::MEKK ? "mekk_" : "tolvin_";
}

std::string_view water_prefix(const Player& hero) {
    return hero.current_form == Player::Form::MEKK ? "mekk_water_" : "tolvin_water_";
}

}  // namespace

double PlayerMoveState::get_move_speed() const {
    if (!player) return 0.0;
    if (player->is_in_water) {
        if (const auto speed = player->config.get_real(water_prefix(*player), move_speed_key)) return *speed;
    }
    return player->config.get_real(form_prefix(*player), move_speed_key).value_or(0.0);
}

double PlayerMoveState::get_acceleration() const {
    return player ? player->config.get_real(form_prefix(*player), acceleration_key).value_or(0.0) : 0.0;
}

double PlayerMoveState::get_deceleration() const {
    return player ? player->config.get_real(form_prefix(*player), deceleration_key).value_or(0.0) : 0.0;
}

void PlayerMoveState::apply_movement(double delta) {
    if (!player) return;
    const int move = player->get_movement_input();
    double vx = player->velocity.x;
    if (move != 0) {
        player->flip(move > 0);
        vx = player->my_move_toward(vx, move * get_move_speed(), get_acceleration() * delta);
    } else {
        vx = player->my_move_toward(vx, 0.0, get_deceleration() * delta);
    }
    player->velocity.x = static_cast<float>(vx);
    player->move_and_slide();
}

}  // namespace game
