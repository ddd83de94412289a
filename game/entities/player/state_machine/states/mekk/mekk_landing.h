#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The armoured form touching down: the landing animation plays out before he rolls on (into
// the sprint, walk or idle); "jump", "crouch" and, on the floor, "form_toggle" cut it short.
class MekkLanding : public PlayerBaseState {
public:
    MekkLanding();

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    bool _animation_finished = false;
};

}  // namespace game
