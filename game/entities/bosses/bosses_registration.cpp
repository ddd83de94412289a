/*
 * Makes the boss classes and the objects of their fights known to two shared registries. ClassDB
 * receives each class with its engine base and its tunable properties, and SceneRegistry receives,
 * for most of them, a factory under a scene path. Where a class is built in one way, the factory
 * is make_scene; where one class serves several scenes, each path gets a lambda that passes the
 * variant to the constructor. Two groups of classes are left to registration functions of their
 * own, called from here in sequence.
 */
#include "engine/core/class_db.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_1/boss_1_ball.h"
#include "game/entities/bosses/level_1/boss_1_debris.h"
#include "game/entities/bosses/level_1/boss_1_rocket.h"
#include "game/entities/bosses/level_1/boss_1_shot.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/bosses/level_2/boss_level_2.h"
#include "game/entities/bosses/level_2/boss_level_2_bomb.h"
#include "game/entities/bosses/level_4/boss_level_4_registration.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/bosses/level_3/boss_level_3_blow_effect.h"
#include "game/entities/bosses/level_3/boss_level_3_bomb.h"
#include "game/entities/bosses/level_3/boss_level_3_bullet.h"
#include "game/entities/bosses/level_3/boss_level_3_door_piece.h"
#include "game/entities/bosses/level_3/helicopter_rescue.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_registration.h"
#include "game/game_classes.h"

namespace game {

// Has to run before a boss scene is looked up by path, since the factories are entered here. It
// keeps no state of its own and does not check whether it has run before, so calling it once is
// left to the caller.
void register_bosses_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    namespace range = engine::map_range;

    // Each property is bound by a pointer to the member of the same name. The name itself is a
    // separate string, so renaming a member does not rename its property, and data that uses the
    // old name depends on that string. Ranges go by the kind of quantity: accelerations share
    // SPEED with the speeds, delays use SECONDS, and hit points and damage use AMOUNT. Counts
    // carry literal limits that start at 0. Each of the three stages has its own hit points, so
    // there is no single max_hp as on the bosses of levels 2 and 3.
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
    // make_scene is passed without being called, so registering a scene does not build a boss; the
    // registry only receives the means to make one. The path is a constant of the class, so it is
    // not repeated as a literal here.
    scenes.register_scene(BossLevel1::SCENE_PATH, make_scene<BossLevel1>);

    // These four classes expose no properties. The tunable rocket, bullet, flame and ball values
    // are registered on BossLevel1 instead, so that is where to look for them. Boss1Ball gets a
    // class entry but no scene path in this function, unlike the other three.
    db.register_class<Boss1Ball, engine::CharacterBody2D>("Boss1Ball");
    db.register_class<Boss1Shot, engine::CharacterBody2D>("Boss1Shot");
    db.register_class<Boss1Rocket, engine::CharacterBody2D>("Boss1Rocket");
    db.register_class<Boss1Debris, engine::CharacterBody2D>("Boss1Debris");
    // One class stands behind two scenes: the constructor argument is false for the bullet and
    // true for the flame ball. make_scene names only the type and leaves no place for that
    // argument, hence the lambdas. Swapping the two values would still compile but give each path
    // the other variant.
    scenes.register_scene(Boss1Shot::BULLET_SCENE, [] { return std::make_unique<Boss1Shot>(false); });
    scenes.register_scene(Boss1Shot::FLAME_BALL_SCENE, [] { return std::make_unique<Boss1Shot>(true); });
    scenes.register_scene(Boss1Rocket::SCENE_PATH, make_scene<Boss1Rocket>);
    // The variant is chosen by a plain string, which the compiler cannot check against what
    // Boss1Debris accepts. A further kind of debris needs its own scene constant and its own
    // lambda with a matching name.
    scenes.register_scene(Boss1Debris::MACHINEGUN_SCENE, [] { return std::make_unique<Boss1Debris>("machinegun"); });
    scenes.register_scene(Boss1Debris::FLAMETOWER_SCENE, [] { return std::make_unique<Boss1Debris>("flametower"); });
    // Five values come in pairs, a plain one and one with the phase_2_ prefix: damage,
    // idle_decision_delay, ram_speed, bomb_damage and jump_count_limit. Both halves of a pair have
    // the same range, so a change to one range should be made to the other too. Hit points have no
    // second entry, and the rage repeat count exists for phase 2 only. The jump limits start at 1,
    // while the repeat count may be 0.
    db.register_class<BossLevel2, engine::CharacterBody2D>("BossLevel2")
        .property("fast_test", &BossLevel2::fast_test)
        .property("max_hp", &BossLevel2::max_hp).range(range::AMOUNT)
        .property("damage", &BossLevel2::damage).range(range::AMOUNT)
        .property("phase_2_damage", &BossLevel2::phase_2_damage).range(range::AMOUNT)
        .property("idle_decision_delay", &BossLevel2::idle_decision_delay).range(range::SECONDS)
        .property("phase_2_idle_decision_delay", &BossLevel2::phase_2_idle_decision_delay).range(range::SECONDS)
        .property("ram_speed", &BossLevel2::ram_speed).range(range::SPEED)
        .property("phase_2_ram_speed", &BossLevel2::phase_2_ram_speed).range(range::SPEED)
        .property("bomb_damage", &BossLevel2::bomb_damage).range(range::AMOUNT)
        .property("phase_2_bomb_damage", &BossLevel2::phase_2_bomb_damage).range(range::AMOUNT)
        .property("jump_count_limit", &BossLevel2::jump_count_limit).range(1, 16)
        .property("phase_2_jump_count_limit", &BossLevel2::phase_2_jump_count_limit).range(1, 16)
        .property("phase_2_rage_repeat_count", &BossLevel2::phase_2_rage_repeat_count).range(0, 8);
    scenes.register_scene(BossLevel2::SCENE_PATH, make_scene<BossLevel2>);
    // The bomb has no properties of its own; its damage is tuned through the two bomb_damage
    // entries on the boss. The bomb of level 3 does it the other way round and carries its own
    // values.
    db.register_class<BossLevel2Bomb, engine::CharacterBody2D>("BossLevel2Bomb");
    scenes.register_scene(BossLevel2Bomb::SCENE_PATH, make_scene<BossLevel2Bomb>);

    // The classes of level 4 have their own registration function, so additions for that level
    // belong there and not in this list.
    register_boss_level_4_classes();

    // A range limits one property by itself and says nothing about how two of them relate, so
    // whoever tunes attack_delay and min_attack_delay has to keep them in a sensible order. The
    // door spread uses the SPEED range, like the burst speed next to it.
    db.register_class<BossLevel3, engine::CharacterBody2D>("BossLevel3")
        .property("fast_test", &BossLevel3::fast_test)
        .property("max_hp", &BossLevel3::max_hp).range(range::AMOUNT)
        .property("damage", &BossLevel3::damage).range(range::AMOUNT)
        .property("knockback", &BossLevel3::knockback).range(range::SPEED)
        .property("base_scroll_speed", &BossLevel3::base_scroll_speed).range(range::SPEED)
        .property("final_stop_time", &BossLevel3::final_stop_time).range(range::SECONDS)
        .property("attack_delay", &BossLevel3::attack_delay).range(range::SECONDS)
        .property("min_attack_delay", &BossLevel3::min_attack_delay).range(range::SECONDS)
        .property("ram_forward_acceleration", &BossLevel3::ram_forward_acceleration).range(range::SPEED)
        .property("ram_return_acceleration", &BossLevel3::ram_return_acceleration).range(range::SPEED)
        .property("door_burst_up_speed", &BossLevel3::door_burst_up_speed).range(range::SPEED)
        .property("door_spawn_spread", &BossLevel3::door_spawn_spread).range(range::SPEED);
    scenes.register_scene(BossLevel3::SCENE_PATH, make_scene<BossLevel3>);
    // Unlike the shots of level 1, this bullet carries its speed, damage and knockback itself, so
    // they are tuned here and not on the boss.
    db.register_class<BossLevel3Bullet, engine::CharacterBody2D>("BossLevel3Bullet")
        .property("speed", &BossLevel3Bullet::speed).range(range::SPEED)
        .property("damage", &BossLevel3Bullet::damage).range(range::AMOUNT)
        .property("knockback", &BossLevel3Bullet::knockback).range(range::SPEED);
    scenes.register_scene(BossLevel3Bullet::SCENE_PATH, make_scene<BossLevel3Bullet>);
    // Derives from RigidBody2D, not CharacterBody2D like the bombs and shots of the first two
    // levels; the second template argument has to follow the base in the class itself. The three
    // damage values are separate properties, so changing one leaves the other two alone.
    db.register_class<BossLevel3Bomb, engine::RigidBody2D>("BossLevel3Bomb")
        .property("damage", &BossLevel3Bomb::damage).range(range::AMOUNT)
        .property("boss_damage", &BossLevel3Bomb::boss_damage).range(range::AMOUNT)
        .property("knockback", &BossLevel3Bomb::knockback).range(range::SPEED)
        .property("explosion_damage", &BossLevel3Bomb::explosion_damage).range(range::AMOUNT)
        .property("explosion_damage_duration", &BossLevel3Bomb::explosion_damage_duration).range(range::SECONDS);
    scenes.register_scene(BossLevel3Bomb::SCENE_PATH, make_scene<BossLevel3Bomb>);
    // The damping is a plain factor from 0 to 1, so it has a literal range, while the two speeds
    // beside it use the shared one.
    db.register_class<BossLevel3DoorPiece, engine::RigidBody2D>("BossLevel3DoorPiece")
        .property("lifetime", &BossLevel3DoorPiece::lifetime).range(range::SECONDS)
        .property("settle_vertical_speed", &BossLevel3DoorPiece::settle_vertical_speed).range(range::SPEED)
        .property("stop_horizontal_speed", &BossLevel3DoorPiece::stop_horizontal_speed).range(range::SPEED)
        .property("ground_slide_damping", &BossLevel3DoorPiece::ground_slide_damping).range(0, 1);
    scenes.register_scene(BossLevel3DoorPiece::SCENE_PATH, make_scene<BossLevel3DoorPiece>);
    // An animated sprite, not a physics body, and without properties. It is still registered in
    // both places, so it can be made from its path like the others.
    db.register_class<BossLevel3BlowEffect, engine::AnimatedSprite2D>("BossLevel3BlowEffect");
    scenes.register_scene(BossLevel3BlowEffect::SCENE_PATH, make_scene<BossLevel3BlowEffect>);
    // The volumes are in decibels, from -80 to 24. As amplitude, -80 dB is a factor of 0.0001,
    // practically silent, 0 dB leaves the sound as it is, and 24 dB is about 16 times louder. The
    // medkit scene and the flyover switch have no range. Each part of the flight has its own
    // duration in seconds, separate from the hover limit, so changing one does not shift the
    // others here.
    db.register_class<HelicopterRescue, engine::Node2D>("HelicopterRescue")
        .property("engine_volume_db", &HelicopterRescue::engine_volume_db).range(-80, 24)
        .property("engine_start_db", &HelicopterRescue::engine_start_db).range(-80, 24)
        .property("engine_exit_db", &HelicopterRescue::engine_exit_db).range(-80, 24)
        .property("engine_fade_speed", &HelicopterRescue::engine_fade_speed).range(range::SPEED)
        .property("medkit_pickable_scene", &HelicopterRescue::medkit_pickable_scene)
        .property("medkit_drop_velocity", &HelicopterRescue::medkit_drop_velocity).range(range::SPEED)
        .property("medkit_heal_amount", &HelicopterRescue::medkit_heal_amount).range(range::AMOUNT)
        .property("flyover_enabled", &HelicopterRescue::flyover_enabled)
        .property("flyover_duration", &HelicopterRescue::flyover_duration).range(range::SECONDS)
        .property("flyover_volume_db", &HelicopterRescue::flyover_volume_db).range(-80, 24)
        .property("enter_duration", &HelicopterRescue::enter_duration).range(range::SECONDS)
        .property("rise_duration", &HelicopterRescue::rise_duration).range(range::SECONDS)
        .property("exit_duration", &HelicopterRescue::exit_duration).range(range::SECONDS)
        .property("lower_duration", &HelicopterRescue::lower_duration).range(range::SECONDS)
        .property("max_hover_time", &HelicopterRescue::max_hover_time).range(range::SECONDS)
        .property("body_bob_pixels", &HelicopterRescue::body_bob_pixels).range(range::SIZE_PX);
    scenes.register_scene(HelicopterRescue::SCENE_PATH, make_scene<HelicopterRescue>);
    // Like level 4, this group is registered by its own function, which takes no arguments;
    // neither registry reference is handed on to it.
    register_arcwright_classes();
}

}  // namespace game
