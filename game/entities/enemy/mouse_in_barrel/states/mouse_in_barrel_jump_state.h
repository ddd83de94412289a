#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class MouseInBarrel;

// A hop (or a fall) the way the mouse faces: the parameter is the upward speed in px/s (none:
// the hop out of the barrel, start_jump_force); it runs again once on the floor.
class MouseInBarrelJumpState : public EnemyState<MouseInBarrel> {
public:
    MouseInBarrelJumpState() : EnemyState<MouseInBarrel>("MouseInBarrelJumpState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
