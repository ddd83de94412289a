#pragma once

#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The plain form standing still: it brakes to a stop and keeps the body on the ground; "jump"
// jumps, a held direction walks and losing the ground falls. Scripted scenes hand the hero
// back by entering it.
class TolvinIdle : public PlayerMoveState {
public:
    TolvinIdle();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
