#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Turtle;

// Thrown back from the wall it hit, braking, and back into the shell after bounce_time.
class TurtleBounceState : public EnemyState<Turtle> {
public:
    TurtleBounceState() : EnemyState<Turtle>("TurtleBounceState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

private:
    double _bounce_timer = 0.0;
    float _bounce_speed = 0.0f;
};

}  // namespace game
