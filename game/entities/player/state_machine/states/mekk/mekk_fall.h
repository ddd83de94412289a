#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The armoured form in the air going down: steered at once at walking speed (a sprint keeps its
// speed), with a grace time after rolling off a ledge, a jump buffer before landing, take-off
// on "fly", and a landing into a buffered jump, the sprint, a crouch or the landing pose. A
// downward room change holds it still until the camera arrives.
class MekkFall : public PlayerBaseState {
public:
    MekkFall();

    // Seconds left of the grace time (kept after a jump, which gives none) and of the buffered
    // jump press.
    double coyote_timer = 0.0;
    double jump_buffer_timer = 0.0;
    bool need_move = true;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    // The exit keeps the hero's sprint flag (a jump or landing carries the sprint on).
    bool sprint_survives_ = false;
};

}  // namespace game
