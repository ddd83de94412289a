#pragma once

#include "game/entities/player/state_machine/player_take_damage_state.h"

namespace game {

// The armoured form hit: thrown along the push with input locked for a moment, blinking, then
// falling, crouching, rolling or standing as the ground and the held keys say, blinking again.
class MekkTakeDamage : public PlayerTakeDamageState {
public:
    MekkTakeDamage();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
