#pragma once

#include <string>

#include "game/entities/state_machine/base_state.h"

namespace game {

class ArcwrightBoss;

// A state of Arcwright's machine: its root is the boss, whose body and sprite it moves.
class ArcwrightState : public BaseState {
public:
    using BaseState::BaseState;

    ArcwrightBoss* boss() const;

protected:
    // Plays `animation` on the boss's sprite, when there is one.
    void play(const std::string& animation) const;
    // Horizontal speed 0 and one slide step.
    void hold_still() const;
};

}  // namespace game
