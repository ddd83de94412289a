#pragma once

#include <cstdint>

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form standing still: it brakes to a stop; "jump" jumps (swims in water), a held
// direction walks, "crouch" crouches, an edge under the feet teeters, losing the ground falls,
// "form_toggle" changes form. Left alone he alternates "idle" with "afraid" or "calculate".
// Scripted scenes hand the hero back by entering it.
class TolvinIdle : public PlayerBaseState {
public:
    enum class IdleAnimation { IDLE, AFRAID, CALCULATE };

    TolvinIdle();

    // Seconds between switches of the idle animation.
    double time_to_wait = 4.0;

    void enter(const engine::Variant& params) override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* process(double delta) override;
    PlayerBaseState* physics_process(double delta) override;

    IdleAnimation showing() const { return _showing; }

private:
    void show(IdleAnimation animation);

    IdleAnimation _showing = IdleAnimation::IDLE;
    double _timer = 0.0;
    // A fixed sequence, so that scripted runs repeat exactly.
    uint32_t _random = 0x2545F491u;
};

}  // namespace game
