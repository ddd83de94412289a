#pragma once

#include <string>

#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"

namespace game {

// A ground Snarvel that stands until the hero comes near while it is on screen, then charges
// the way he was at that moment and keeps going, turning only where its kind turns, until it
// leaves the screen or lands without being on the charge.
class ChargingSnarvel : public GroundSnarvel {
public:
    // px/s of the push that a hit that does not kill gives (up and along the hit).
    static constexpr float HIT_PUSH = 100.0f;

    explicit ChargingSnarvel(std::string name);
    ~ChargingSnarvel() override;

    // Exported tunable: px, the straight-line distance below which the charge starts.
    float check_player_distance = 115.0f;

    // Links.
    BaseState* idle_state = nullptr;
    BaseState* run_state = nullptr;

    // On the charge: set by the run, cleared by idle and by death; a landing returns to the
    // run while it is set and to idle otherwise.
    bool is_agro = false;

    // The idle states' approach test, each frame: with a living hero nearer than
    // check_player_distance while on screen, it faces him and returns true.
    bool spot_player();
    // Where a landing leads: the run while on the charge, idle otherwise.
    BaseState* landed_state() const { return is_agro ? run_state : idle_state; }

protected:
    float hit_push() const override { return HIT_PUSH; }
};

}  // namespace game
