#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Turtle;

// Drives the way it faces, from start_speed up to max_speed, puffing dust, until a wall is
// right ahead.
class TurtleDriveState : public EnemyState<Turtle> {
public:
    TurtleDriveState() : EnemyState<Turtle>("TurtleDriveState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    // Per-step speed of the moment.
    float current_speed = 0.0f;

private:
    double _dust_timer = 0.0;
};

}  // namespace game
