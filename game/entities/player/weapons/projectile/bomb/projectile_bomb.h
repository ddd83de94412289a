#pragma once

#include "game/entities/player/weapons/projectile/explosive_projectile.h"

namespace game {

// The bomb. Dropped from a crouch (launch direction with y = 1) it falls straight down,
// speeding up by 2 x speed px/s^2; thrown any other way it flies an arc: its direction turns
// down by 2 per second and loses its sideways part at 1 per second (none left after 1 s).
class ProjectileBomb : public ExplosiveProjectile {
public:
    static constexpr const char* SCENE_PATH = "entities/player/weapons/projectile/bomb/projectile_bomb";
    // Growth per second of the dropped bomb's fall factor, and of the thrown bomb's downward
    // direction; loss per second of the thrown bomb's sideways direction.
    static constexpr float DROP_FACTOR_GROWTH = 2.0f;
    static constexpr float ARC_DOWN_GROWTH = 2.0f;
    static constexpr float ARC_SIDE_LOSS = 1.0f;

    ProjectileBomb();

    void prepare_for_use() override;

    // The dropped bomb's fall factor (0 at each use).
    float vertical_speed_factor = 0.0f;
    bool is_dropped() const { return _dropped; }

protected:
    void _move(double delta_sec) override;

private:
    bool _dropped = false;
};

}  // namespace game
