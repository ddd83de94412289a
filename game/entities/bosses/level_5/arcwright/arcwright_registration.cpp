/*
 * Makes the boss, his attacks and the props of his yard known to the engine by name. Each type
 * gets the same two steps: a class entry with its engine base and adjustable properties, then a
 * scene path tied to make_scene for that type. The entries hold pointers to members, so the
 * default values stay with the classes themselves. Both registries are shared instances, so this
 * has to run before anything looks up one of these names or paths.
 */
#include "game/entities/bosses/level_5/arcwright/arcwright_registration.h"

#include "engine/core/class_db.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_big_spark.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_thunderbolt.h"
#include "game/entities/bosses/level_5/arcwright/electrified_wires.h"
#include "game/entities/bosses/level_5/arcwright/power_wire.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/bosses/level_5/arcwright/wire_spark.h"
#include "game/game_classes.h"

namespace game {

// To add a type, follow both steps: the class entry and the scene entry go to separate registries,
// and neither call here makes the other.
void register_arcwright_classes() {
    // Bound by reference on purpose: the entries must land in the shared instances, which outlive
    // this call, and not in local copies.
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    namespace range = engine::map_range;

    // The quoted name and the member pointer are independent. Renaming a field breaks the build
    // here until the pointer follows, but the quoted name can stay, and with it any data that uses
    // it. Each range belongs to the property just before it. Only part of the boss's settings are
    // listed: gravity, the hop heights and times and the big spark's numbers, among others, are
    // not exposed by this entry. stage2_hop_distance also scales the centre reach, which is
    // counted in hops: 0.6 * 28 is 16.8 pixels.
    db.register_class<ArcwrightBoss, engine::CharacterBody2D>("ArcwrightBoss")
        .property("max_hp", &ArcwrightBoss::max_hp).range(range::AMOUNT)
        .property("damage", &ArcwrightBoss::damage).range(range::AMOUNT)
        .property("knockback", &ArcwrightBoss::knockback).range(range::SPEED)
        .property("water_damage", &ArcwrightBoss::water_damage).range(range::AMOUNT)
        .property("walk_speed", &ArcwrightBoss::walk_speed).range(range::SPEED)
        .property("walk_acceleration", &ArcwrightBoss::walk_acceleration).range(range::SPEED)
        .property("attack_interval", &ArcwrightBoss::attack_interval).range(range::SECONDS)
        .property("big_spark_windup", &ArcwrightBoss::big_spark_windup).range(range::SECONDS)
        .property("thunderbolt_windup", &ArcwrightBoss::thunderbolt_windup).range(range::SECONDS)
        .property("lightning_lifetime", &ArcwrightBoss::lightning_lifetime).range(range::SECONDS)
        .property("lightning_width", &ArcwrightBoss::lightning_width).range(range::SIZE_PX)
        .property("stage2_hop_distance", &ArcwrightBoss::stage2_hop_distance).range(range::SIZE_PX)
        .property("stage2_lightning_lifetime", &ArcwrightBoss::stage2_lightning_lifetime).range(range::SECONDS)
        .property("stage2_shield_down_time", &ArcwrightBoss::stage2_shield_down_time).range(range::SECONDS);
    // make_scene is handed over without being called, so no boss is built at this point. The path
    // is the class's own constant, which keeps the two from drifting apart.
    scenes.register_scene(ArcwrightBoss::SCENE_PATH, make_scene<ArcwrightBoss>);

    // These values act together. With the defaults the strip can shock from 0.4 to 1.5 seconds of
    // age, and a lifetime at or below damage_delay leaves it harmless throughout. A tile_width of
    // 0 or less builds no row, yet the hazard box still takes its size from width. All but
    // tile_width are overwritten when the maker calls configure.
    db.register_class<ArcwrightLightning, engine::Node2D>("ArcwrightLightning")
        .property("width", &ArcwrightLightning::width).range(range::SIZE_PX)
        .property("tile_width", &ArcwrightLightning::tile_width).range(range::SIZE_PX)
        .property("lifetime", &ArcwrightLightning::lifetime).range(range::SECONDS)
        .property("damage", &ArcwrightLightning::damage).range(range::AMOUNT)
        .property("knockback", &ArcwrightLightning::knockback).range(range::SPEED)
        .property("damage_cooldown", &ArcwrightLightning::damage_cooldown).range(range::SECONDS)
        .property("damage_delay", &ArcwrightLightning::damage_delay).range(range::SECONDS);
    // The lightning's constructor stores this same constant as its scene file path, so the node
    // and the registry agree on it.
    scenes.register_scene(ArcwrightLightning::SCENE_PATH, make_scene<ArcwrightLightning>);

    // The second template argument names the engine base, here an area, while the thunderbolt
    // below is a plain node. It should match the class's real base when that changes.
    db.register_class<ArcwrightBigSpark, engine::Area2D>("ArcwrightBigSpark")
        .property("rise_speed", &ArcwrightBigSpark::rise_speed).range(range::SPEED)
        .property("rise_time", &ArcwrightBigSpark::rise_time).range(range::SECONDS)
        .property("fall_acceleration", &ArcwrightBigSpark::fall_acceleration).range(range::SPEED)
        .property("fall_max_speed", &ArcwrightBigSpark::fall_max_speed).range(range::SPEED)
        .property("ground_y", &ArcwrightBigSpark::ground_y).range(range::SPEED)
        .property("damage", &ArcwrightBigSpark::damage).range(range::AMOUNT)
        .property("knockback", &ArcwrightBigSpark::knockback).range(range::SPEED);
    scenes.register_scene(ArcwrightBigSpark::SCENE_PATH, make_scene<ArcwrightBigSpark>);

    db.register_class<ArcwrightThunderbolt, engine::Node2D>("ArcwrightThunderbolt")
        .property("fall_speed", &ArcwrightThunderbolt::fall_speed).range(range::SPEED)
        .property("ground_y", &ArcwrightThunderbolt::ground_y).range(range::SPEED)
        .property("lightning_center_x", &ArcwrightThunderbolt::lightning_center_x).range(range::SPEED);
    scenes.register_scene(ArcwrightThunderbolt::SCENE_PATH, make_scene<ArcwrightThunderbolt>);

    db.register_class<ElectrifiedWires, engine::Area2D>("ElectrifiedWires")
        .property("damage", &ElectrifiedWires::damage).range(range::AMOUNT)
        .property("knockback", &ElectrifiedWires::knockback).range(range::SPEED)
        .property("damage_cooldown", &ElectrifiedWires::damage_cooldown).range(range::SECONDS);
    scenes.register_scene(ElectrifiedWires::SCENE_PATH, make_scene<ElectrifiedWires>);

    // shake_count is a number of repeats, not an amount, time or size, so its limits are written
    // out as 0 and 64 in place of a shared preset.
    db.register_class<Transformator, engine::Node2D>("Transformator")
        .property("max_charge", &Transformator::max_charge).range(range::AMOUNT)
        .property("charge_per_water_hit", &Transformator::charge_per_water_hit).range(range::AMOUNT)
        .property("shake_amount", &Transformator::shake_amount).range(range::SIZE_PX)
        .property("shake_step", &Transformator::shake_step).range(range::SECONDS)
        .property("shake_count", &Transformator::shake_count).range(0, 64)
        .property("indicator_hide_delay", &Transformator::indicator_hide_delay).range(range::SECONDS);
    scenes.register_scene(Transformator::SCENE_PATH, make_scene<Transformator>);

    // Has no adjustable properties, but still needs its class name and scene path registered like
    // the rest.
    db.register_class<PowerWire, engine::Node2D>("PowerWire");
    scenes.register_scene(PowerWire::SCENE_PATH, make_scene<PowerWire>);
    db.register_class<WireSpark, engine::Node2D>("WireSpark")
        .property("travel_time", &WireSpark::travel_time).range(range::SECONDS)
        .property("min_interval", &WireSpark::min_interval).range(range::SECONDS)
        .property("max_interval", &WireSpark::max_interval).range(range::SECONDS);
    scenes.register_scene(WireSpark::SCENE_PATH, make_scene<WireSpark>);

    db.register_class<ArcwrightRoomController, engine::Node2D>("ArcwrightRoomController")
        .property("arrive_distance", &ArcwrightRoomController::arrive_distance).range(range::SIZE_PX)
        .property("settle_delay", &ArcwrightRoomController::settle_delay).range(range::SECONDS);
    scenes.register_scene(ArcwrightRoomController::SCENE_PATH, make_scene<ArcwrightRoomController>);
    // The yard is left out of a map whose references name no marker: half a yard could not be won.
    db.register_class<ArcwrightRoom, engine::Node2D>("ArcwrightRoom")
        .property("left_point", &ArcwrightRoom::left_point)
        .property("right_point", &ArcwrightRoom::right_point)
        .property("road_point", &ArcwrightRoom::road_point)
        .property("floor_point", &ArcwrightRoom::floor_point)
        .property("floor_point_right", &ArcwrightRoom::floor_point_right)
        .property("player_target_left", &ArcwrightRoom::player_target_left)
        .property("player_target_right", &ArcwrightRoom::player_target_right)
        .property("transformer_left", &ArcwrightRoom::transformer_left)
        .property("transformer_right", &ArcwrightRoom::transformer_right)
        .property("trigger_left", &ArcwrightRoom::trigger_left)
        .property("trigger_right", &ArcwrightRoom::trigger_right)
        .property("trigger_size", &ArcwrightRoom::trigger_size)
        .property("cable_sag", &ArcwrightRoom::cable_sag).range(range::SIZE_PX)
        .property("wire_sag", &ArcwrightRoom::wire_sag).range(range::SIZE_PX)
        .strict();
    // strict() ends the class entry above and applies to that alone; the scene entry is the same
    // plain kind as the others.
    scenes.register_scene(ArcwrightRoom::SCENE_PATH, make_scene<ArcwrightRoom>);
}

}  // namespace game
