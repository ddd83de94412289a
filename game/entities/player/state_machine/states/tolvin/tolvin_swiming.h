#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form swimming: "jump" or "up" strokes up, "crouch" dives, otherwise he sinks
// slowly; he floats once still, walks or crouches on the bottom, and leaves the water into a
// fall, a landing or the jump out. A vertical room change holds him until the camera arrives.
class TolvinSwiming : public PlayerBaseState {
public:
    // Seconds between two swim sounds.
    static constexpr double SWIMING_SOUND_TIME = 0.5;

    TolvinSwiming();

    bool is_pop = false;
    bool is_dive = false;
    bool need_move = true;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* process(double delta) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    double _sound_timer = 0.0;
};

}  // namespace game
