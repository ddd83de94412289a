#pragma once

#include "game/entities/player/state_machine/player_dead_state.h"

namespace game {

// The plain form dying (the death sequence is shared with the armoured form).
class TolvinDead : public PlayerDeadState {
public:
    TolvinDead();
};

}  // namespace game
