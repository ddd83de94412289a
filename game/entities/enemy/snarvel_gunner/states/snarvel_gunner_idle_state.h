#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelGunner;

// Waits out spawn_wait (once) and the shot timer while on screen with a hero about, facing him
// while he lives; starts a burst when both are over.
class SnarvelGunnerIdleState : public EnemyState<SnarvelGunner> {
public:
    SnarvelGunnerIdleState() : EnemyState<SnarvelGunner>("SnarvelGunnerIdleState") {}

    void enter(const engine::Variant& params) override;
    BaseState* process(double delta) override;
};

}  // namespace game
