/*
 * Flies the bomb in one of two ways, chosen from the launch direction at each use and kept until
 * the next. Touching something goes through the explosive base class, after which _move stands
 * still.
 */
#include "game/entities/player/weapons/projectile/bomb/projectile_bomb.h"

#include "engine/math/math_funcs.h"

namespace game {

ProjectileBomb::ProjectileBomb() : ExplosiveProjectile("ProjectileBomb") {
    set_scene_file_path(SCENE_PATH);
    build_parts("sprites/player/projectiles/bomb", {6, 6});
    align_rotation_to_direction = false;
    knockback = 60.0;
    shoot_sound = Sound::MEKK_BOMB;
}

void ProjectileBomb::prepare_for_use() {
    vertical_speed_factor = 0.0f;
    // Needs init() to have set the direction. The test is exact: (0, 1) drops, (0.7, 0.7) is
    // thrown.
    _dropped = direction.y == 1.0f;
    ExplosiveProjectile::prepare_for_use();
}

void ProjectileBomb::_move(double delta_sec) {
    if (is_destroyed) return;
    const auto dt = static_cast<float>(delta_sec);
    if (_dropped) {
        vertical_speed_factor += DROP_FACTOR_GROWTH * dt;
        translate({0, vertical_speed_factor * speed * dt});
        return;
    }
    // The direction is not normalised, so the fall keeps gaining speed: (1, 0) is about (0.5, 1)
    // after half a second, which at speed 150 means 75 px/s sideways and 150 down.
    direction.y += ARC_DOWN_GROWTH * dt;
    direction.x = engine::move_toward(direction.x, 0.0f, ARC_SIDE_LOSS * dt);
    translate(direction * speed * dt);
}

}  // namespace game
