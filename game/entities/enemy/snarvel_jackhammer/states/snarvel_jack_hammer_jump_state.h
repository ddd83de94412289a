#pragma once

#include "engine/core/signal.h"
#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelJackHammer;

// The way up of a hop: the parameter (px/s) is taken off the vertical velocity on entry; it
// moves forward at `speed` until it starts to fall. The animation it found on entry (the
// landing's) plays out before "jump" follows.
class SnarvelJackHammerJumpState : public EnemyState<SnarvelJackHammer> {
public:
    SnarvelJackHammerJumpState() : EnemyState<SnarvelJackHammer>("SnarvelJackHammerJumpState") {}

    void enter(const engine::Variant& params) override;
    void exit() override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;

private:
    engine::ConnectionId _finished_connection = 0;
};

}  // namespace game
