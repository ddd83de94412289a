/*
 * Enters the fight's five node types in two registries, so that they can be set up by property
 * name and created by scene path. Each type follows the same pattern: its class with its base and
 * tunable members goes into ClassDB, then its SCENE_PATH is bound to a make_scene factory in
 * SceneRegistry. The girder depends on the second step, because it creates its debris by path
 * through SceneRegistry while the battle runs.
 */
#include "game/entities/bosses/level_5/grimshank/grimshank_registration.h"

#include "engine/core/class_db.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/grimshank/girder_debris.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_lever.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/game_classes.h"

namespace game {

// Every property is bound by a string name and a member pointer. Renaming a member stops the build
// until the pointer follows, but the string stays as it was, so the two can drift apart unnoticed.
void register_grimshank_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();
    namespace range = engine::map_range;

    // Only tunable values are listed; the child node pointers that build_scene fills and the
    // running state stay out. SpikeGirder also derives from ProjectileCatcher, but the base given
    // here is its node base alone.
    db.register_class<SpikeGirder, engine::Node2D>("SpikeGirder")
        .property("max_hp", &SpikeGirder::max_hp).range(range::AMOUNT)
        .property("show_health_bar", &SpikeGirder::show_health_bar)
        .property("descend_speed", &SpikeGirder::descend_speed).range(range::SPEED)
        .property("max_descent", &SpikeGirder::max_descent).range(range::SIZE_PX)
        .property("shake_duration", &SpikeGirder::shake_duration).range(range::SECONDS)
        .property("shake_amount", &SpikeGirder::shake_amount).range(range::SIZE_PX)
        .property("spike_knockback", &SpikeGirder::spike_knockback).range(range::SPEED)
        .property("spike_damage", &SpikeGirder::spike_damage).range(range::AMOUNT)
        .property("debris_scene", &SpikeGirder::debris_scene)
        .property("debris_count", &SpikeGirder::debris_count).range(0, 256)
        .property("debris_textures", &SpikeGirder::debris_textures)
        .property("debris_spread_x", &SpikeGirder::debris_spread_x).range(range::SIZE_PX)
        .property("debris_up_min", &SpikeGirder::debris_up_min).range(range::SPEED)
        .property("debris_up_max", &SpikeGirder::debris_up_max).range(range::SPEED)
        .property("chain_debris_1", &SpikeGirder::chain_debris_1)
        .property("chain_debris_1_count", &SpikeGirder::chain_debris_1_count).range(0, 256)
        .property("chain_debris_2", &SpikeGirder::chain_debris_2)
        .property("chain_debris_2_count", &SpikeGirder::chain_debris_2_count).range(0, 256)
        .property("hit_sound", &SpikeGirder::hit_sound)
        .property("destroy_sound", &SpikeGirder::destroy_sound)
        .property("descend_sound_start_delay", &SpikeGirder::descend_sound_start_delay).range(range::SECONDS);
    scenes.register_scene(SpikeGirder::SCENE_PATH, make_scene<SpikeGirder>);

    db.register_class<GrimshankLever, engine::Sprite2D>("GrimshankLever").property("lever_sound", &GrimshankLever::lever_sound);
    scenes.register_scene(GrimshankLever::SCENE_PATH, make_scene<GrimshankLever>);

    db.register_class<GirderDebris, engine::Sprite2D>("GirderDebris")
        .property("gravity", &GirderDebris::gravity).range(range::SPEED)
        .property("lifetime", &GirderDebris::lifetime).range(range::SECONDS);
    // SpikeGirder's constructor sets debris_scene to this same path. The lookup happens when the
    // girder bursts, so it does not matter that this line comes after the girder's own
    // registration.
    scenes.register_scene(GirderDebris::SCENE_PATH, make_scene<GirderDebris>);

    // The base named here is RigidBody2D, where the girder and Tavrok give Node2D; it has to be a
    // real base of the class.
    db.register_class<GrimshankBomb, engine::RigidBody2D>("GrimshankBomb")
        .property("explosion_damage", &GrimshankBomb::explosion_damage).range(range::AMOUNT)
        .property("knockback", &GrimshankBomb::knockback).range(range::SPEED)
        .property("fuse_time", &GrimshankBomb::fuse_time).range(range::SECONDS)
        .property("explosion_damage_duration", &GrimshankBomb::explosion_damage_duration).range(range::SECONDS)
        .property("explosion_sound", &GrimshankBomb::explosion_sound)
        .property("bounce_sound", &GrimshankBomb::bounce_sound);
    scenes.register_scene(GrimshankBomb::SCENE_PATH, make_scene<GrimshankBomb>);

    db.register_class<Tavrok, engine::Node2D>("Tavrok")
        .property("speed", &Tavrok::speed).range(range::SPEED)
        .property("max_hp", &Tavrok::max_hp).range(range::AMOUNT)
        .property("contact_damage", &Tavrok::contact_damage).range(range::AMOUNT)
        .property("knockback", &Tavrok::knockback).range(range::SPEED)
        .property("hurt_sound", &Tavrok::hurt_sound)
        .property("explosion_sound", &Tavrok::explosion_sound);
    scenes.register_scene(Tavrok::SCENE_PATH, make_scene<Tavrok>);
}

}  // namespace game
