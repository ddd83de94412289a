#pragma once

#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The plain form walking crouched, slower in water; it stops into a crouch, drops through
// one-way platforms on "jump" and stands up once "crouch" is let go and there is room.
class TolvinCrouchWalk : public PlayerMoveState {
public:
    TolvinCrouchWalk();

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    PlayerBaseState* stand_up_state() const;
};

}  // namespace game
