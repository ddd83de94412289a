#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelJackHammer;

// The way down of a hop: forward at `speed`, turning back at a wall, until it lands.
class SnarvelJackHammerFallState : public EnemyState<SnarvelJackHammer> {
public:
    SnarvelJackHammerFallState() : EnemyState<SnarvelJackHammer>("SnarvelJackHammerFallState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
};

}  // namespace game
