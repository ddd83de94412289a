#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelShield;

// Stands still under gravity; charges once the hero comes near while it is on screen, and
// falls when the floor is gone.
class SnarvelShieldIdleState : public EnemyState<SnarvelShield> {
public:
    SnarvelShieldIdleState() : EnemyState<SnarvelShield>("SnarvelShieldIdleState") {}

    void enter(const engine::Variant& params) override;
    BaseState* process(double delta) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
