#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class GrobbScooter;

// Stands under gravity; on screen with a living hero about he faces him and charges.
class GrobbScooterIdleState : public EnemyState<GrobbScooter> {
public:
    GrobbScooterIdleState() : EnemyState<GrobbScooter>("GrobbScooterIdleState") {}

    void enter(const engine::Variant& params) override;
    BaseState* process(double delta) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
