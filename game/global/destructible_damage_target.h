#pragma once

#include "engine/math/vec2.h"

namespace game {

// The side of a breakable object that hitters call, on the object that the tag
// "destructible_root" names. A breakable that also carries the tag "defence_block" counts a
// hit only when `can_break_defence_block` is set; the direction is given for the record.
class DestructibleDamageTarget {
public:
    virtual ~DestructibleDamageTarget() = default;
    virtual void take_damage(int damage, bool can_break_defence_block = false,
                             engine::Vec2 damage_direction = {}) = 0;
};

}  // namespace game
