#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class GrobbScooter;

// Knocked back by a hit that did not kill: the parameter is the velocity of the hop, which
// lasts until he lands.
class GrobbScooterKnockbackState : public EnemyState<GrobbScooter> {
public:
    GrobbScooterKnockbackState() : EnemyState<GrobbScooter>("GrobbScooterKnockbackState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
