#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelWalkerJumper;

// Thrown by a hit that did not kill: the parameter is the velocity, and the push lasts until
// it lands.
class SnarvelWalkerJumperKnockbackState : public EnemyState<SnarvelWalkerJumper> {
public:
    SnarvelWalkerJumperKnockbackState() : EnemyState<SnarvelWalkerJumper>("SnarvelWalkerJumperKnockbackState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
