#pragma once

#include <string>

#include "engine/math/vec2.h"

namespace game::testing {

// One take_damage call that a stand-in hero received.
struct HeroHit {
    double damage;
    engine::Vec2 direction;
    double knockback;
    std::string source;
};

}  // namespace game::testing
