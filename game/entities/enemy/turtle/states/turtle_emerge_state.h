#pragma once

#include "engine/core/signal.h"
#include "game/entities/enemy/enemy_state.h"

namespace game {

class Turtle;

// Comes out, facing the way decide_direction_on_emerge() picks, and revs once "emerge" has
// played.
class TurtleEmergeState : public EnemyState<Turtle> {
public:
    TurtleEmergeState() : EnemyState<Turtle>("TurtleEmergeState") {}

    void enter(const engine::Variant& params) override;
    void exit() override;
    BaseState* physics_process(double delta) override;

private:
    engine::ConnectionId _finished_connection = 0;
    bool _finished = false;
};

}  // namespace game
