#pragma once

#include <optional>

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form on a rope: held at the rope's x without gravity, climbing with "up" and
// "crouch" at the climb speed; the climb animation runs only while he moves. "jump" lets go
// (into a jump, or a plain fall when climbing up under an obstacle) and keeps the rope out of
// reach for a moment; climbing past either end of the rope lets go too.
class TolvinRopeClimbing : public PlayerBaseState {
public:
    // Seconds between two climb sounds.
    static constexpr double CLIMB_SOUND_TIME = 0.3;

    TolvinRopeClimbing();

    // Sideways shift of the sprite from the rope, px: his hands hold it in front of him.
    float offset = 7.0f;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* process(double delta) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    // The x of the first climb area in reach of the rope detector.
    std::optional<float> rope_x() const;
    void set_shift(float shift);

    float _shift = 0.0f;
    double _sound_timer = 0.0;
};

}  // namespace game
