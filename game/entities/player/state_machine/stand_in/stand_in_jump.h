#pragma once

#include "game/entities/player/state_machine/player_jump_state.h"

namespace game {

// Stand-in plain jump: the shared jump under the plain form's debug label.
class StandInJump : public PlayerJumpState {
public:
    explicit StandInJump(std::string name) : PlayerJumpState(std::move(name)) {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
