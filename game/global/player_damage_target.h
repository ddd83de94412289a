#pragma once

#include <string>

#include "engine/math/vec2.h"

namespace game {

// The hero's side of the damage calls, as hazards, enemies and their bullets make them on the
// object that the tag "player_root" names. `source` names the cause for achievements and
// telemetry.
class PlayerDamageTarget {
public:
    virtual ~PlayerDamageTarget() = default;
    virtual void take_damage(double damage, engine::Vec2 damage_direction, double knockback_force = 20.0,
                             const std::string& source = {}) = 0;
};

}  // namespace game
