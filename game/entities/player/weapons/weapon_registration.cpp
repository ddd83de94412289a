/*
 * Describes the weapon settings, the weapon controller and the projectile kinds to the engine's
 * class database, and ties each kind's scene path to a factory. One call to
 * register_weapon_classes fills both shared registries. The two halves meet in a path: a Weapon's
 * projectile_scene names the scene its projectiles are pooled by, such as a SCENE_PATH registered
 * here.
 */
#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/player/player_weapon_controller.h"
#include "game/entities/player/weapons/projectile/bomb/projectile_bomb.h"
#include "game/entities/player/weapons/projectile/energy/projectile_energy.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/missile/projectile_missile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/entities/player/weapons/weapon.h"
#include "game/game_classes.h"

namespace game {

void register_weapon_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // Weapon is registered without a base class. Its sprite and stream_sound are not among the
    // properties, so code that fills a Weapon through these properties has to set those two
    // separately.
    db.register_class<Weapon>("Weapon")
        .property("base_damage", &Weapon::base_damage)
        .property("can_break_defence_blocks", &Weapon::can_break_defence_blocks)
        .property("maximum_projectiles", &Weapon::maximum_projectiles)
        .property("fire_rate", &Weapon::fire_rate)
        .property("projectile_speed", &Weapon::projectile_speed)
        .property("projectile_scene", &Weapon::projectile_scene)
        .property("energy_cost_fraction", &Weapon::energy_cost_fraction)
        .property("is_stream", &Weapon::is_stream)
        .property("stream_interval", &Weapon::stream_interval)
        .property("stream_charge_time", &Weapon::stream_charge_time)
        .property("stream_min_speed", &Weapon::stream_min_speed)
        .property("stream_max_speed", &Weapon::stream_max_speed)
        .property("energy_cost_per_second", &Weapon::energy_cost_per_second)
        .property("stream_sound_volume_db", &Weapon::stream_sound_volume_db)
        .property("stream_sound_fade_in", &Weapon::stream_sound_fade_in)
        .property("stream_sound_fade_out", &Weapon::stream_sound_fade_out);

    db.register_class<PlayerWeaponController, engine::Node2D>("PlayerWeaponController")
        .property("use_fire_rate", &PlayerWeaponController::use_fire_rate)
        .checked_property<double>(
            "input_buffer_time", [](const PlayerWeaponController& c) { return c.input_buffer_time; },
            [](PlayerWeaponController& c, const double& seconds) {
                // Both bounds are inclusive: 0.0 and 0.5 are stored, while 0.6 or -0.1 returns
                // false and leaves the old value in place. The check comes before the assignment
                // so that a refused value never reaches the controller.
                if (seconds < 0.0 || seconds > 0.5) return false;
                c.input_buffer_time = seconds;
                return true;
            });

    // The projectile base's settings, then one scene per kind, pooled by these paths.
    db.register_class<Projectile, engine::Area2D>("Projectile")
        .property("idle_animation", &Projectile::idle_animation)
        .property("align_rotation_to_direction", &Projectile::align_rotation_to_direction)
        .property("knockback", &Projectile::knockback).range(engine::map_range::SPEED)
        .property("shoot_sound", &Projectile::shoot_sound)
        .property("dead_sound", &Projectile::dead_sound);
    // The kinds name Projectile as their base, which is registered above them. damage, speed,
    // direction and can_break_blocks are absent from the base's properties because init() supplies
    // them for each use.
    db.register_class<ProjectileLaser, Projectile>("ProjectileLaser");
    scenes.register_scene(ProjectileLaser::SCENE_PATH, make_scene<ProjectileLaser>);
    db.register_class<ProjectileEnergy, Projectile>("ProjectileEnergy");
    scenes.register_scene(ProjectileEnergy::SCENE_PATH, make_scene<ProjectileEnergy>);
    db.register_class<ProjectileBomb, Projectile>("ProjectileBomb");
    scenes.register_scene(ProjectileBomb::SCENE_PATH, make_scene<ProjectileBomb>);
    // acceleration is the one property this kind adds to the base's.
    db.register_class<ProjectileMissile, Projectile>("ProjectileMissile")
        .property("acceleration", &ProjectileMissile::acceleration).range(engine::map_range::SPEED);
    scenes.register_scene(ProjectileMissile::SCENE_PATH, make_scene<ProjectileMissile>);
    // velocity and age stay out of this list: prepare_for_use() overwrites them, so a stored value
    // would be lost at each shot.
    db.register_class<ProjectileWater, Projectile>("ProjectileWater")
        .property("fall_gravity", &ProjectileWater::fall_gravity).range(engine::map_range::SPEED)
        .property("launch_up", &ProjectileWater::launch_up).range(engine::map_range::SPEED)
        .property("max_lifetime", &ProjectileWater::max_lifetime).range(engine::map_range::SECONDS)
        .property("water_death_animation", &ProjectileWater::water_death_animation)
        .property("splash_animation", &ProjectileWater::splash_animation);
    scenes.register_scene(ProjectileWater::SCENE_PATH, make_scene<ProjectileWater>);
}

}  // namespace game
