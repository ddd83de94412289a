#pragma once

#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The armoured form standing still: it brakes to a stop and keeps the body on the ground;
// "form_toggle" changes back into the plain form. Scripted scenes hand the hero back by
// entering it.
class MekkIdle : public PlayerMoveState {
public:
    MekkIdle();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
