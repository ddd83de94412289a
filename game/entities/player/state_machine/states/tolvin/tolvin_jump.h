#pragma once

#include "game/entities/player/state_machine/player_jump_state.h"

namespace game {

// The plain form's one jump: a kick of the jump force, half of the rise kept when "jump" is let
// go, steered like walking; falling once the rise is over.
class TolvinJump : public PlayerJumpState {
public:
    TolvinJump();

    void enter(const engine::Variant& params) override;
};

}  // namespace game
