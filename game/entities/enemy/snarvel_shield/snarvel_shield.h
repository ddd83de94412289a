#pragma once

#include "game/entities/enemy/ground_snarvel/charging_snarvel.h"

namespace game {

class SnarvelShieldFallState;

// Stands behind its shield until the hero comes near while it is on screen, then charges the
// way he was. It turns only at walls, falls off ledges and runs on where it lands, and gives
// up (back to idle) when it leaves the screen.
class SnarvelShield : public ChargingSnarvel {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_shield/snarvel_shield";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_shield";

    SnarvelShield();
    ~SnarvelShield() override;

    // Links (the other states are the bases').
    SnarvelShieldFallState* fall_state = nullptr;
};

}  // namespace game
