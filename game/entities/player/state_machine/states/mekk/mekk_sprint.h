#pragma once

#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The armoured form racing on energy after a double tap, throwing dust behind the wheel. A
// shot, letting go of the direction or running out of energy rolls on at walking speed; a
// direction against the facing turns; "jump" carries the sprint into the jump.
class MekkSprint : public PlayerMoveState {
public:
    MekkSprint();

    // Seconds between puffs of dust.
    double dust_time = 0.1;

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* process(double delta) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    // Not reset on entry: a sprint resumed at once does not puff twice.
    double dust_timer = 0.1;
};

}  // namespace game
