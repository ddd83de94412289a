#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class CrudgeonPistol;

// A hop (or a fall, with 0): the parameter (px/s) is taken off the vertical velocity on entry;
// forward at `speed` until he lands, back to the run when he was on it, else to idle. No shots.
class CrudgeonPistolJumpState : public EnemyState<CrudgeonPistol> {
public:
    CrudgeonPistolJumpState() : EnemyState<CrudgeonPistol>("CrudgeonPistolJumpState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
};

}  // namespace game
