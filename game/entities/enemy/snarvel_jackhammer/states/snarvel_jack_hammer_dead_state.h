#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelJackHammer;

// The corpse: thrown by the killing hit, out of all collision, it falls through everything and
// is freed 3 s later, leaving its drop.
class SnarvelJackHammerDeadState : public EnemyState<SnarvelJackHammer> {
public:
    SnarvelJackHammerDeadState() : EnemyState<SnarvelJackHammer>("SnarvelJackHammerDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
