#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelShield;

// The charge: forward at `speed`, turning only at walls; off a ledge it falls, off screen it
// gives up.
class SnarvelShieldRunState : public EnemyState<SnarvelShield> {
public:
    SnarvelShieldRunState() : EnemyState<SnarvelShield>("SnarvelShieldRunState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
};

}  // namespace game
