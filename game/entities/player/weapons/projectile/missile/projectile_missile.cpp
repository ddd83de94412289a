/*
 * Accelerates the missile along its direction and picks animation and rotation from whether that
 * direction is purely vertical. Contact is left to the explosive base class.
 */
#include "game/entities/player/weapons/projectile/missile/projectile_missile.h"

namespace game {

ProjectileMissile::ProjectileMissile() : ExplosiveProjectile("ProjectileMissile") {
    set_scene_file_path(SCENE_PATH);
    build_parts("sprites/player/projectiles/missile", {6, 6});
    idle_animation = "fly";
    knockback = 60.0;
    shoot_sound = Sound::MEKK_ROCKET;
}

void ProjectileMissile::prepare_for_use() {
    // Chosen before the base call, which plays idle_animation.
    idle_animation = is_vertical() ? "fly_vertical" : "fly";
    ExplosiveProjectile::prepare_for_use();
}

void ProjectileMissile::_align_to_direction() {
    if (is_vertical()) {
        set_rotation(0);
        return;
    }
    ExplosiveProjectile::_align_to_direction();
}

void ProjectileMissile::_move(double delta_sec) {
    if (is_destroyed) return;
    const auto dt = static_cast<float>(delta_sec);
    // The member itself grows, so a reused missile needs init() to set its launch speed again.
    speed += acceleration * dt;
    // Normalised, so a diagonal (1, 1) flies no faster than (1, 0).
    translate(direction.normalized() * speed * dt);
}

}  // namespace game
