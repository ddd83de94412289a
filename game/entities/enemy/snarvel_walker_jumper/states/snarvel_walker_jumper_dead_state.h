#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelWalkerJumper;

// The corpse: thrown by the killing hit, out of all collision, it falls through everything and
// is freed 3 s later, leaving its drop.
class SnarvelWalkerJumperDeadState : public EnemyState<SnarvelWalkerJumper> {
public:
    SnarvelWalkerJumperDeadState() : EnemyState<SnarvelWalkerJumper>("SnarvelWalkerJumperDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
