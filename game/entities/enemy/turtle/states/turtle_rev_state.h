#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Turtle;

// Revs on the spot for rev_time: the sprite shakes by whole pixels and dust puffs out behind;
// a last puff as it drives off.
class TurtleRevState : public EnemyState<Turtle> {
public:
    TurtleRevState() : EnemyState<Turtle>("TurtleRevState") {}

    void enter(const engine::Variant& params) override;
    void exit() override;
    BaseState* physics_process(double delta) override;

private:
    double _rev_timer = 0.0;
    double _elapsed = 0.0;
    double _dust_timer = 0.0;
    float _sprite_offset_x = 0.0f;
};

}  // namespace game
