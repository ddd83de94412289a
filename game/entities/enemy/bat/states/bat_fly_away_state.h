#pragma once

#include "engine/math/vec2.h"
#include "game/entities/enemy/enemy_state.h"

namespace game {

class Bat;

// Flies off diagonally upward the way the bat last faced and is freed 5 s later.
class BatFlyAwayState : public EnemyState<Bat> {
public:
    BatFlyAwayState() : EnemyState<Bat>("BatFlyAwayState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

private:
    engine::Vec2 _fly_direction;
};

}  // namespace game
