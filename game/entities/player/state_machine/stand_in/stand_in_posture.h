#pragma once

#include <string>

#include "game/entities/player/state_machine/player_move_state.h"

namespace game {

// The base of the plain-form postures that stand in until each has a class of its own: it
// shows its debug label on entry and lets walking postures start the shared jump on a press.
// Removing the stand-ins is deleting this folder and the one call that adds them.
class StandInPosture : public PlayerMoveState {
public:
    StandInPosture(std::string name, std::string label)
        : PlayerMoveState(std::move(name)), label_(std::move(label)) {}

    void enter(const engine::Variant& params) override;

protected:
    // The shared jump when "jump" was just pressed, else none.
    PlayerBaseState* jump_on_press() const;

private:
    std::string label_;
};

}  // namespace game
