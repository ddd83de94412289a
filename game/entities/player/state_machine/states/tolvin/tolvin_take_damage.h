#pragma once

#include "game/entities/player/state_machine/player_take_damage_state.h"

namespace game {

// The plain form knocked back by a hit: input is locked, the hero blinks and slides along the
// push (only sideways under a low ceiling, where no hurt animation starts); after a short
// moment he goes on swimming, falling, crouching, walking or standing.
class TolvinTakeDamage : public PlayerTakeDamageState {
public:
    TolvinTakeDamage();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
