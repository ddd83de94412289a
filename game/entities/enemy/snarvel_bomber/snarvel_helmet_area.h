#pragma once

#include "engine/physics/area_2d.h"
#include "game/global/enemy_damage_target.h"

namespace game {

class Enemy;
class SnarvelHelmetGuard;

// The area around a Snarvel's helmet. Anything that touches it (the hero, or a shot that hits
// it) marks the helmet as touched; a shot then hits the wearer, so the helmet takes that hit.
class SnarvelHelmetArea : public engine::Area2D, public EnemyDamageTarget {
public:
    SnarvelHelmetArea(SnarvelHelmetGuard& guard, Enemy& wearer);

    void take_damage(int damage, engine::Vec2 damage_direction, double knockback_force = 60.0) override;

protected:
    void _ready() override;

private:
    SnarvelHelmetGuard& _guard;
    Enemy& _wearer;
};

}  // namespace game
