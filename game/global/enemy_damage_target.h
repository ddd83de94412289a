#pragma once

#include "engine/math/vec2.h"

namespace game {

// The side of an enemy or boss that the hero's projectiles hit, on the object that the tag
// "enemy_root" names (or on an area that offers the hit itself). A hit of 0 damage only
// pushes: the target answers with its own push, if any.
class EnemyDamageTarget {
public:
    virtual ~EnemyDamageTarget() = default;
    virtual void take_damage(int damage, engine::Vec2 damage_direction, double knockback_force = 60.0) = 0;
};

}  // namespace game
