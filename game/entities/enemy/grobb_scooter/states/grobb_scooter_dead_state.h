#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class GrobbScooter;

// The corpse: out of all collision, thrown by the killing hit, still showing his ride; it
// falls through everything and is freed 3 s later, leaving its drop.
class GrobbScooterDeadState : public EnemyState<GrobbScooter> {
public:
    GrobbScooterDeadState() : EnemyState<GrobbScooter>("GrobbScooterDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
