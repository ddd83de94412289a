#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Turtle;

// In the shell, out of reach of hits: it comes out once it has been on screen for wake_time
// without a break (off screen, the count starts over).
class TurtleHiddenState : public EnemyState<Turtle> {
public:
    TurtleHiddenState() : EnemyState<Turtle>("TurtleHiddenState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    // Seconds on screen left before it comes out.
    double wake_timer = 0.0;
};

}  // namespace game
