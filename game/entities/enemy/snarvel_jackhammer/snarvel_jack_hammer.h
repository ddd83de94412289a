#pragma once

#include <memory>

#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"

namespace game {

class SnarvelJackHammerFallState;
class SnarvelJackHammerJumpState;
class SnarvelJackHammerLandingState;

// Rides its hammer in endless short hops: each landing gives a hop of `jump_force` one
// physics step later, it travels at `speed` per step while rising and falling and turns back
// at walls it meets on the way down. Its state machine runs only while it is on screen, so off
// screen it hangs still in mid-hop and resumes the same hop when it is back. It faces the hero
// when it becomes ready and once more the first time it is seen.
class SnarvelJackHammer : public GroundSnarvel {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_jackhammer/snarvel_jack_hammer";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_jack_hammer";

    SnarvelJackHammer();
    ~SnarvelJackHammer() override;

    // Exported tunables. px/s upward of each hop.
    float jump_force = 30.0f;
    // px/s of the push a hit that does not kill gives (up and along the hit).
    float knokback = 50.0f;
    // Played on each landing.
    std::shared_ptr<const engine::AudioStream> landing_sound;

    // Links (knockback_state and dead_state are the base's).
    SnarvelJackHammerFallState* fall_state = nullptr;
    SnarvelJackHammerJumpState* jump_state = nullptr;
    SnarvelJackHammerLandingState* landing_state = nullptr;

    // Where a rise leads: the fall once moving down, else the landing when on the floor.
    BaseState* after_rise_step();

protected:
    float hit_push() const override { return knokback; }
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;
    bool _state_machine_runs() const override { return is_on_screen(); }

private:
    bool _faced_on_first_sight = false;
};

}  // namespace game
