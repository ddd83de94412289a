#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class CrudgeonPistol;

// Stands under gravity. While the living hero is near and he is on screen he faces him and the
// aggro countdown runs; any break (out of range, off screen, hero dead) fills it again. The run
// starts when it is out.
class CrudgeonPistolIdleState : public EnemyState<CrudgeonPistol> {
public:
    CrudgeonPistolIdleState() : EnemyState<CrudgeonPistol>("CrudgeonPistolIdleState") {}

    void enter(const engine::Variant& params) override;
    BaseState* process(double delta) override;
    BaseState* physics_process(double delta) override;

    double aggro_left = 0.0;
};

}  // namespace game
