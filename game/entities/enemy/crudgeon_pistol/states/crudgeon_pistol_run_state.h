#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class CrudgeonPistol;

// The run: forward the way he faced on entry, shooting ahead; no floor underfoot is a fall, a
// wall too high to hop turns him back, a low wall or a gap ahead makes him hop, and off screen
// he stands again. He never turns toward the hero.
class CrudgeonPistolRunState : public EnemyState<CrudgeonPistol> {
public:
    CrudgeonPistolRunState() : EnemyState<CrudgeonPistol>("CrudgeonPistolRunState") {}

    void enter(const engine::Variant& params) override;
    BaseState* process(double delta) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
    // Seconds until the next shot.
    double shot_left = 0.0;
};

}  // namespace game
