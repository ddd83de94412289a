#pragma once

#include "game/entities/player/weapons/projectile/explosive_projectile.h"

namespace game {

// The missile: speeds up by `acceleration` along its direction and explodes on contact. Fired
// up it shows "fly_vertical" unrotated; any other way "fly", turned to its direction.
class ProjectileMissile : public ExplosiveProjectile {
public:
    static constexpr const char* SCENE_PATH = "entities/player/weapons/projectile/missile/projectile_missile";

    ProjectileMissile();

    // px/s^2.
    float acceleration = 500.0f;

    void prepare_for_use() override;

protected:
    void _move(double delta_sec) override;
    void _align_to_direction() override;

private:
    bool is_vertical() const { return direction.x == 0.0f && direction.y != 0.0f; }
};

}  // namespace game
