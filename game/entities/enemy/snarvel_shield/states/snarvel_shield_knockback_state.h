#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelShield;

// Thrown by a hit that did not kill: the parameter is the velocity; the push lasts one physics
// step, then the fall drives it forward again (or it is already on the floor).
class SnarvelShieldKnockbackState : public EnemyState<SnarvelShield> {
public:
    SnarvelShieldKnockbackState() : EnemyState<SnarvelShield>("SnarvelShieldKnockbackState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
