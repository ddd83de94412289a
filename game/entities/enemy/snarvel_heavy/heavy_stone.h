#pragma once

#include <cstdint>
#include <string>

#include "game/entities/destructible/destructible.h"

namespace game {

// The stone the Snarvel heavy's stomp brings down: a breakable (blinking when hit, refusing
// hits off screen, dropping its item when set) that the heavy sets falling. It breaks at the
// first hit, stops where it broke and crumbles, and frees itself once the crumble has played.
class HeavyStone : public Destructible {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/stone/stone";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/heavy_stone";
    // Layer 5 with the breakables; it meets the ground and the hero's body.
    static constexpr uint32_t LAYER = 1u << 4;
    static constexpr uint32_t MASK = 1u | (1u << 1);

    explicit HeavyStone(std::string name = "Stone");

protected:
    void _ready() override;
    // Out of all collision, held where it broke, the crumble playing.
    void destroy_step() override;
};

}  // namespace game
