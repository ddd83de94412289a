#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class GrobbScooter;

// The charge: forward at `speed`, turning at every wall; off screen he stands.
class GrobbScooterRunState : public EnemyState<GrobbScooter> {
public:
    GrobbScooterRunState() : EnemyState<GrobbScooter>("GrobbScooterRunState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
};

}  // namespace game
