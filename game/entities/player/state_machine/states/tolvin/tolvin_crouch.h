#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form crouching in place: he brakes and turns but does not walk; a direction
// crouch-walks, "jump" on a one-way platform drops through it. He stands up by himself once
// "crouch" is let go and there is room above him.
class TolvinCrouch : public PlayerBaseState {
public:
    TolvinCrouch();

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* process(double delta) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
