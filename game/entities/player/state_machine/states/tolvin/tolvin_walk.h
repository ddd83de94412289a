#pragma once

#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The plain form walking with acceleration and braking; it stops into idle, crouches into a
// crouch walk, falls off edges (or swims, when the ground gave way under water) and takes the
// same presses as idle.
class TolvinWalk : public PlayerMoveState {
public:
    TolvinWalk();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
