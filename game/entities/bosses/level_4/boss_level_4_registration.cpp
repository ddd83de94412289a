/*
 * Makes the boss, its laser, its debris and its blast known to the engine's class database and
 * scene registry. The boss publishes its tuning fields as properties, while the three helper
 * classes are registered by name and base class only. Each scene path is bound to a make_scene
 * factory for its class, so the scene can be made from the path alone.
 */
#include "game/entities/bosses/level_4/boss_level_4_registration.h"

#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_4/boss_level_4.h"
#include "game/entities/bosses/level_4/boss_level_4_blast.h"
#include "game/entities/bosses/level_4/boss_level_4_laser.h"
#include "game/entities/bosses/level_4/boss_level_4_shard.h"
#include "game/game_classes.h"

namespace game {

void register_boss_level_4_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    namespace range = engine::map_range;

    // A range call belongs to the property named just before it, so a new property goes after the
    // range of the one above, not between the two. fast_test and the enable_ switches have no
    // range.
    db.register_class<BossLevel4, engine::Node2D>("BossLevel4")
        .property("fast_test", &BossLevel4::fast_test)
        .property("max_hp", &BossLevel4::max_hp).range(range::AMOUNT)
        .property("hand_damage", &BossLevel4::hand_damage).range(range::AMOUNT)
        .property("laser_damage", &BossLevel4::laser_damage).range(range::AMOUNT)
        .property("knockback", &BossLevel4::knockback).range(range::SPEED)
        .property("touch_damage_delay", &BossLevel4::touch_damage_delay).range(range::SECONDS)
        .property("attack_prepare_delay", &BossLevel4::attack_prepare_delay).range(range::SECONDS)
        .property("enable_laser_sweep", &BossLevel4::enable_laser_sweep)
        .property("enable_spin_laser", &BossLevel4::enable_spin_laser)
        .property("enable_bucket_low_sweep", &BossLevel4::enable_bucket_low_sweep)
        .property("enable_bucket_high_sweep", &BossLevel4::enable_bucket_high_sweep)
        .property("enable_bucket_slam", &BossLevel4::enable_bucket_slam)
        .property("sweep_speed", &BossLevel4::sweep_speed).range(range::SPEED)
        .property("sweep_speed_max", &BossLevel4::sweep_speed_max).range(range::SPEED)
        .property("slam_count", &BossLevel4::slam_count).range(0, 16)
        .property("shard_count", &BossLevel4::shard_count).range(0, 64);
    scenes.register_scene(BossLevel4::SCENE_PATH, make_scene<BossLevel4>);

    db.register_class<BossLevel4Laser, engine::Area2D>("BossLevel4Laser");
    db.register_class<BossLevel4Shard, engine::Sprite2D>("BossLevel4Shard");
    db.register_class<BossLevel4Blast, engine::AnimatedSprite2D>("BossLevel4Blast");
    // The paths are the same constants that these classes set as their own scene file path, so a
    // change in the header reaches both places.
    scenes.register_scene(BossLevel4Laser::SCENE_PATH, make_scene<BossLevel4Laser>);
    scenes.register_scene(BossLevel4Shard::SCENE_PATH, make_scene<BossLevel4Shard>);
    scenes.register_scene(BossLevel4Blast::SCENE_PATH, make_scene<BossLevel4Blast>);
}

}  // namespace game
