#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelWalkerJumper;

// A hop (or a fall, with 0): the parameter (px/s) is taken off the vertical velocity on entry;
// forward at `speed` until it lands.
class SnarvelWalkerJumperJumpState : public EnemyState<SnarvelWalkerJumper> {
public:
    SnarvelWalkerJumperJumpState() : EnemyState<SnarvelWalkerJumper>("SnarvelWalkerJumperJumpState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
};

}  // namespace game
