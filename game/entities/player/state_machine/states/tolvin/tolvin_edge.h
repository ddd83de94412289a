#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form standing still at an edge with nothing under his front: he teeters until he
// walks, crouches, jumps, changes form or loses the ground.
class TolvinEdge : public PlayerBaseState {
public:
    TolvinEdge();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
