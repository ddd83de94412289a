#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class MouseInBarrel;

// Runs the way the mouse faces: falls when the floor ends, hops a low wall with room above
// it, turns at a high wall or a low wall under a low ceiling.
class MouseInBarrelRunState : public EnemyState<MouseInBarrel> {
public:
    MouseInBarrelRunState() : EnemyState<MouseInBarrel>("MouseInBarrelRunState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
