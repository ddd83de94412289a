#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelJackHammer;

// Thrown by a hit that did not kill: the parameter is the velocity (up and along the hit); the
// push stays until it starts to fall, then its own hop direction takes over again.
class SnarvelJackHammerKnockbackState : public EnemyState<SnarvelJackHammer> {
public:
    SnarvelJackHammerKnockbackState() : EnemyState<SnarvelJackHammer>("SnarvelJackHammerKnockbackState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
