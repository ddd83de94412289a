#pragma once

#include <string_view>

#include "engine/math/vec2.h"

namespace game {

// The side of a pooled projectile that the pool service aims before handing it out: where it
// flies and whom its damage is credited to. Enemy bullets implement it, so that the pool
// service spawns them without including a kind.
class AimedProjectile {
public:
    virtual ~AimedProjectile() = default;
    // `direction` of flight (the projectile keeps its own speed); `source_name` is the damage
    // source reported to the hero.
    virtual void aim(engine::Vec2 direction, std::string_view source_name) = 0;
};

}  // namespace game
