#pragma once

#include "game/entities/enemy/ground_snarvel/charging_snarvel.h"

namespace game {

class SnarvelWalkerJumperJumpState;

// Charges like the shield, but hops: over a wall that only reaches its knees and across the
// edge of a pit. A wall as tall as it turns it back; walking off an edge where it meant no hop
// is a jump without impulse.
class SnarvelWalkerJumper : public ChargingSnarvel {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_walker_jumper";
    // px/s of the scene's hop: rises some 17 px, over a one-tile step and across a pit two to
    // three tiles wide.
    static constexpr float SCENE_JUMP_FORCE = 130.0f;

    SnarvelWalkerJumper();
    ~SnarvelWalkerJumper() override;

    // Exported tunable: px/s upward of a hop.
    float jump_force = 30.0f;

    // Links.
    SnarvelWalkerJumperJumpState* jump_state = nullptr;
};

}  // namespace game
