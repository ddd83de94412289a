/*
 * Turns the movement input into horizontal velocity and slides the body, with limits read from the
 * state's current tuning; without a hero the getters give 0.
 */
#include "game/entities/player/state_machine/player_move_state.h"

#include "game/entities/player/player.h"

namespace game {

double PlayerMoveState::get_move_speed() const { return player ? tuning_->speed(*player) : 0.0; }

double PlayerMoveState::get_acceleration() const { return player ? tuning_->acceleration(*player) : 0.0; }

double PlayerMoveState::get_deceleration() const { return player ? tuning_->deceleration(*player) : 0.0; }

void PlayerMoveState::apply_movement(double delta) {
    if (!player) return;
    const int move = player->get_movement_input();
    double vx = player->velocity.x;
    if (move != 0) {
        player->flip(move > 0);
        // The last argument is this step's largest change: acceleration 600 at a delta of 1/60
        // allows 10.
        vx = player->my_move_toward(vx, move * get_move_speed(), get_acceleration() * delta);
    } else {
        vx = player->my_move_toward(vx, 0.0, get_deceleration() * delta);
    }
    player->velocity.x = static_cast<float>(vx);
    // Only x was set above, so the slide uses whatever vertical velocity the state left.
    player->move_and_slide();
}

}  // namespace game
