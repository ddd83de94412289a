#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelShield;

// The corpse: thrown by the killing hit, out of all collision, it falls through everything and
// is freed 3 s later, leaving its drop.
class SnarvelShieldDeadState : public EnemyState<SnarvelShield> {
public:
    SnarvelShieldDeadState() : EnemyState<SnarvelShield>("SnarvelShieldDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
