#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelWalkerJumper;

// The charge: forward at `speed`; a wall as tall as it turns it back, a knee-high one or the
// edge of a pit makes it hop, off screen it gives up.
class SnarvelWalkerJumperRunState : public EnemyState<SnarvelWalkerJumper> {
public:
    SnarvelWalkerJumperRunState() : EnemyState<SnarvelWalkerJumper>("SnarvelWalkerJumperRunState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    float move_direction = 1.0f;
};

}  // namespace game
