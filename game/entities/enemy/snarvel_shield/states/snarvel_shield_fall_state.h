#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelShield;

// In the air: forward at `speed` the way it faces until it lands, then the charge goes on
// (or idle, when it was not on the charge).
class SnarvelShieldFallState : public EnemyState<SnarvelShield> {
public:
    SnarvelShieldFallState() : EnemyState<SnarvelShield>("SnarvelShieldFallState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
};

}  // namespace game
