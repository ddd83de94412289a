#pragma once

#include "game/entities/player/weapons/projectile/projectile.h"

namespace game {

// What the bomb and the missile share: they explode on the first body or area they touch,
// target or not, and damage only what they touched. An explosion spends the projectile, plays
// "death" with the blast sound, and the animation's end destroys it.
class ExplosiveProjectile : public Projectile {
public:
    using Projectile::Projectile;

    void on_body_entered(engine::Node2D* body) override;
    void on_area_entered(engine::Area2D* area) override;
    // Explodes (once).
    void detonate_on_target() override;
};

}  // namespace game
