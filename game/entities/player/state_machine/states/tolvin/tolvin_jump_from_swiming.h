#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form leaving the water upward: a kick of the jump force on entry, steered while
// his feet are still in the water, then the ordinary jump.
class TolvinJumpFromSwiming : public PlayerBaseState {
public:
    TolvinJumpFromSwiming();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
