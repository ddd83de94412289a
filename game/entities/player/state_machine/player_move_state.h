#pragma once

#include <string>

#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_move_tuning.h"

namespace game {

// A state that walks: speed, acceleration and deceleration come from the hero's tuning table
// through the state's key set (walking by default), with the form's prefix and, for the speed
// in water, its water variant when there is one. The key set is resolved to fields once, so a
// step does no lookups by name.
class PlayerMoveState : public PlayerBaseState {
public:
    explicit PlayerMoveState(std::string name) : PlayerBaseState(std::move(name)) {}

    // The key set walked by from now on (the crouch walk and the sprint replace it on entry).
    void set_tuning(const PlayerMoveTuning& tuning) { tuning_ = &tuning; }
    const PlayerMoveTuning& tuning() const { return *tuning_; }

    double get_move_speed() const;
    double get_acceleration() const;
    double get_deceleration() const;
    // Moves vx toward the movement input times the speed (or toward 0 without input), faces
    // the input, then slide-moves the body.
    void apply_movement(double delta);

private:
    const PlayerMoveTuning* tuning_ = &PlayerMoveTuning::walking();
};

}  // namespace game
