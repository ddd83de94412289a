/*
 * Sends bodies and areas through one hit routine that deals damage but never ends the ball, so it
 * flies on to the next target.
 */
#include "game/entities/player/weapons/projectile/energy/projectile_energy.h"

namespace game {

ProjectileEnergy::ProjectileEnergy() : Projectile("ProjectileEnergy") {
    set_scene_file_path(SCENE_PATH);
    build_parts("sprites/player/projectiles/energy", {8, 8});
    // A round ball: it never turns.
    align_rotation_to_direction = false;
    knockback = 30.0;
    shoot_sound = Sound::MEKK_ENERGY;
    dead_sound = Sound::MEKK_LASER_DEAD;
}

void ProjectileEnergy::on_area_entered(engine::Area2D* area) { _hit(area); }

void ProjectileEnergy::_hit(engine::Node2D* target) {
    // A breakable takes the hit alone; the enemy search, which also climbs the target's ancestors,
    // runs only for other targets.
    if (hit_destructible(target)) return;
    hit_enemy(target, damage, true, true);
}

}  // namespace game
