#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class MouseInBarrel;

// The corpse: thrown by the killing hit, out of all collision, it falls through everything and
// is freed 3 s later, leaving its drop.
class MouseInBarrelDeadState : public EnemyState<MouseInBarrel> {
public:
    MouseInBarrelDeadState() : EnemyState<MouseInBarrel>("MouseInBarrelDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
