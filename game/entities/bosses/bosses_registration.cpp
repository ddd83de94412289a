#include "engine/core/class_db.h"
#include "engine/physics/character_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_1/boss_1_ball.h"
#include "game/entities/bosses/level_1/boss_1_debris.h"
#include "game/entities/bosses/level_1/boss_1_rocket.h"
#include "game/entities/bosses/level_1/boss_1_shot.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_registration.h"
#include "game/game_classes.h"

namespace game {

void register_bosses_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    namespace range = engine::map_range;

    db.register_class<BossLevel1, engine::CharacterBody2D>("BossLevel1")
        .property("fast_test", &BossLevel1::fast_test)
        .property("damage", &BossLevel1::damage).range(range::AMOUNT)
        .property("knockback", &BossLevel1::knockback).range(range::SPEED)
        .property("movement_speed", &BossLevel1::movement_speed).range(range::SPEED)
        .property("movement_acceleration", &BossLevel1::movement_acceleration).range(range::SPEED)
        .property("stage_1_hp", &BossLevel1::stage_1_hp).range(range::AMOUNT)
        .property("stage_1_rocket_damage", &BossLevel1::stage_1_rocket_damage).range(range::AMOUNT)
        .property("stage_1_rocket_start_speed", &BossLevel1::stage_1_rocket_start_speed).range(range::SPEED)
        .property("stage_1_rocket_acceleration", &BossLevel1::stage_1_rocket_acceleration).range(range::SPEED)
        .property("stage_1_rocket_max_speed", &BossLevel1::stage_1_rocket_max_speed).range(range::SPEED)
        .property("stage_1_rocket_launch_delay", &BossLevel1::stage_1_rocket_launch_delay).range(range::SECONDS)
        .property("stage_1_rocket_fall_start_speed", &BossLevel1::stage_1_rocket_fall_start_speed).range(range::SPEED)
        .property("stage_1_rocket_fall_acceleration", &BossLevel1::stage_1_rocket_fall_acceleration).range(range::SPEED)
        .property("stage_1_rocket_fall_max_speed", &BossLevel1::stage_1_rocket_fall_max_speed).range(range::SPEED)
        .property("stage_1_flame_damage", &BossLevel1::stage_1_flame_damage).range(range::AMOUNT)
        .property("stage_1_flame_speed", &BossLevel1::stage_1_flame_speed).range(range::SPEED)
        .property("stage_1_flame_delay", &BossLevel1::stage_1_flame_delay).range(range::SECONDS)
        .property("stage_1_bullet_damage", &BossLevel1::stage_1_bullet_damage).range(range::AMOUNT)
        .property("stage_1_bullet_speed", &BossLevel1::stage_1_bullet_speed).range(range::SPEED)
        .property("stage_1_bullet_count", &BossLevel1::stage_1_bullet_count).range(0, 64)
        .property("stage_1_bullet_shoot_delay", &BossLevel1::stage_1_bullet_shoot_delay).range(range::SECONDS)
        .property("stage_1_idle_delay", &BossLevel1::stage_1_idle_delay).range(range::SECONDS)
        .property("stage_1_machinegun_delay", &BossLevel1::stage_1_machinegun_delay).range(range::SECONDS)
        .property("stage_2_hp", &BossLevel1::stage_2_hp).range(range::AMOUNT)
        .property("stage_2_rocket_prepare_count", &BossLevel1::stage_2_rocket_prepare_count).range(0, 16)
        .property("stage_2_rocket_count", &BossLevel1::stage_2_rocket_count).range(0, 256)
        .property("stage_2_rocket_spawn_start_delay", &BossLevel1::stage_2_rocket_spawn_start_delay).range(range::SECONDS)
        .property("stage_2_rocket_delay", &BossLevel1::stage_2_rocket_delay).range(range::SECONDS)
        .property("stage_2_rocket_damage", &BossLevel1::stage_2_rocket_damage).range(range::AMOUNT)
        .property("stage_2_rocket_fall_start_speed", &BossLevel1::stage_2_rocket_fall_start_speed).range(range::SPEED)
        .property("stage_2_rocket_fall_acceleration", &BossLevel1::stage_2_rocket_fall_acceleration).range(range::SPEED)
        .property("stage_2_rocket_fall_max_speed", &BossLevel1::stage_2_rocket_fall_max_speed).range(range::SPEED)
        .property("stage_2_move_forward_speed", &BossLevel1::stage_2_move_forward_speed).range(range::SPEED)
        .property("stage_2_move_forward_acceleration", &BossLevel1::stage_2_move_forward_acceleration).range(range::SPEED)
        .property("stage_2_move_backward_speed", &BossLevel1::stage_2_move_backward_speed).range(range::SPEED)
        .property("stage_2_move_backward_acceleration", &BossLevel1::stage_2_move_backward_acceleration).range(range::SPEED)
        .property("stage_3_hp", &BossLevel1::stage_3_hp).range(range::AMOUNT)
        .property("stage_3_ball_damage", &BossLevel1::stage_3_ball_damage).range(range::AMOUNT)
        .property("stage_3_ball_move_speed", &BossLevel1::stage_3_ball_move_speed).range(range::SPEED)
        .property("stage_3_ball_move_acceleration", &BossLevel1::stage_3_ball_move_acceleration).range(range::SPEED);
    scenes.register_scene(BossLevel1::SCENE_PATH, make_scene<BossLevel1>);

    db.register_class<Boss1Ball, engine::CharacterBody2D>("Boss1Ball");
    db.register_class<Boss1Shot, engine::CharacterBody2D>("Boss1Shot");
    db.register_class<Boss1Rocket, engine::CharacterBody2D>("Boss1Rocket");
    db.register_class<Boss1Debris, engine::CharacterBody2D>("Boss1Debris");
    scenes.register_scene(Boss1Shot::BULLET_SCENE, [] { return std::make_unique<Boss1Shot>(false); });
    scenes.register_scene(Boss1Shot::FLAME_BALL_SCENE, [] { return std::make_unique<Boss1Shot>(true); });
    scenes.register_scene(Boss1Rocket::SCENE_PATH, make_scene<Boss1Rocket>);
    scenes.register_scene(Boss1Debris::MACHINEGUN_SCENE, [] { return std::make_unique<Boss1Debris>("machinegun"); });
    scenes.register_scene(Boss1Debris::FLAMETOWER_SCENE, [] { return std::make_unique<Boss1Debris>("flametower"); });
    register_arcwright_classes();
}

}  // namespace game
