#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Bat;

// Rises straight up until the ceiling ray hits (then hangs again), or flies away once off
// screen.
class BatRetreatState : public EnemyState<Bat> {
public:
    BatRetreatState() : EnemyState<Bat>("BatRetreatState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

};

}  // namespace game
