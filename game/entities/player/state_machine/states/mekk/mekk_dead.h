#pragma once

#include "game/entities/player/state_machine/player_dead_state.h"

namespace game {

// The armoured form dying (the death sequence is shared with the plain form).
class MekkDead : public PlayerDeadState {
public:
    MekkDead();
};

}  // namespace game
