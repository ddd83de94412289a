#pragma once

#include "game/entities/player/weapons/projectile/projectile.h"

namespace game {

// The energy ball: flies straight through everything, hitting every breakable and enemy it
// enters once per entry. Only its lifetime, the screen or an outside destroy() ends it.
class ProjectileEnergy : public Projectile {
public:
    static constexpr const char* SCENE_PATH = "entities/player/weapons/projectile/energy/projectile_energy";

    ProjectileEnergy();

    void on_body_entered(engine::Node2D* body) override { _hit(body); }
    void on_area_entered(engine::Area2D* area) override;

private:
    void _hit(engine::Node2D* target);
};

}  // namespace game
