#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form touching down: the landing animation plays once and ends in idle; "jump",
// "form_toggle", "crouch" or a direction cut it short.
class TolvinLanding : public PlayerBaseState {
public:
    TolvinLanding();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
