#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form knocked back by a hit: input is locked, the hero blinks and slides along the
// push (only sideways under a low ceiling, where no hurt animation starts); after a short
// moment he goes on swimming, falling, crouching, walking or standing.
class TolvinTakeDamage : public PlayerBaseState {
public:
    // Braking of the push, px/s per second.
    static constexpr double KNOCKBACK_BRAKE = 300.0;

    TolvinTakeDamage();

    // Seconds before the state decides where to go, and of the hurt blink.
    double fallback_time = 0.25;
    double invulnerable_time = 1.0;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* physics_process(double delta) override;

private:
    engine::Vec2 _velocity;
    double _timer = 0.0;
};

}  // namespace game
