#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Turtle;

// The corpse: a shell thrown by the killing hit that falls through everything and is freed
// 3 s later.
class TurtleDeadState : public EnemyState<Turtle> {
public:
    TurtleDeadState() : EnemyState<Turtle>("TurtleDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
