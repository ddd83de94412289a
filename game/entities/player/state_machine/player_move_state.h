#pragma once

#include <string>

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// A state that walks: speed, acceleration and deceleration come from the hero's tuning table by
// key, with the form's prefix and, for the speed in water, its water variant when there is one.
class PlayerMoveState : public PlayerBaseState {
public:
    explicit PlayerMoveState(std::string name) : PlayerBaseState(std::move(name)) {}

    std::string move_speed_key = "movement_speed";
    std::string acceleration_key = "movement_acceleration";
    std::string deceleration_key = "movement_deceleration";

    double get_move_speed() const;
    double get_acceleration() const;
    double get_deceleration() const;
    // Moves vx toward the movement input times the speed (or toward 0 without input), faces
    // the input, then slide-moves the body.
    void apply_movement(double delta);
};

}  // namespace game
