#pragma once

#include "game/entities/player/state_machine/player_jump_state.h"

namespace game {

// The armoured form's jump: the kick, the short hop on release, steering at walking speed or,
// out of a sprint, at sprint speed; "fly" takes off on energy, a shot or a fresh direction
// ends the sprint. Falling once the rise is over.
class MekkJump : public PlayerJumpState {
public:
    MekkJump();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* _custom_input(const engine::InputEvent& event) override;
    void _custom_physics_process(double delta) override;
};

}  // namespace game
