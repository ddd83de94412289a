#pragma once

#include <string>

#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The armoured form rolling on its wheel, aiming ahead or, with "up", above. A direction
// against the facing turns first; a double tap sprints; "jump", "crouch" and "form_toggle"
// act as when standing; rolling to a stop with no direction held stands.
class MekkWalk : public PlayerMoveState {
public:
    MekkWalk();

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    std::string used_animation_name;
};

}  // namespace game
