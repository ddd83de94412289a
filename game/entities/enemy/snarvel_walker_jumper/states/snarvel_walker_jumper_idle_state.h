#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelWalkerJumper;

// Stands still under gravity; charges once the hero comes near while it is on screen.
class SnarvelWalkerJumperIdleState : public EnemyState<SnarvelWalkerJumper> {
public:
    SnarvelWalkerJumperIdleState() : EnemyState<SnarvelWalkerJumper>("SnarvelWalkerJumperIdleState") {}

    void enter(const engine::Variant& params) override;
    BaseState* process(double delta) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
