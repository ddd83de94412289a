#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class CrudgeonPistol;

// The corpse: "dead", out of all collision, thrown by the killing hit; it falls through
// everything and is freed 3 s later, leaving its drop.
class CrudgeonPistolDeadState : public EnemyState<CrudgeonPistol> {
public:
    CrudgeonPistolDeadState() : EnemyState<CrudgeonPistol>("CrudgeonPistolDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
