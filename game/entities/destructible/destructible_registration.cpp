/*
 * Registers the breakables, their variants and the debris piece, with the properties that may be
 * set by name and the scene paths they are built from. Crate and defence block are one class set
 * up by two maker functions; the other scenes go through make_scene with their own class. A maker
 * sets the defaults before the object enters the tree, where Destructible::_ready() turns health
 * into current_health.
 */
#include <memory>

#include "engine/core/class_db.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/destructible/destructible_piece.h"
#include "game/entities/destructible/hydrant/hydrant.h"
#include "game/entities/destructible/safe/safe.h"
#include "game/entities/destructible/stalactite/stalactite.h"
#include "game/entities/destructible/streetlight/streetlight.h"
#include "game/entities/destructible/update_capsule/update_capsule.h"
#include "game/game_classes.h"

namespace game {

namespace {

// Both scenes share PlainBreakable, so neither path can be a SCENE_PATH of its class.
constexpr const char* CRATE_SCENE = "entities/destructible/crate/crate";
constexpr const char* DEFENCE_BLOCK_SCENE = "entities/destructible/defence_block/defence_block";

// A plain breakable of the sheet's `animation`, `size` px, with its sounds and debris.
class PlainBreakable : public Destructible {
public:
    // The animation name also becomes the node's name. The scene path replaces the one the base
    // constructor has set.
    PlainBreakable(const char* scene, const std::string& animation, engine::Vec2 size) : Destructible(animation) {
        set_scene_file_path(scene);
        build_body(animation, size);
        take_damage_sound = "audio/sfx/object_hit";
        debris_spawn_on_destruction = true;
    }
};

// Takes two hits of 1 damage. With the default count of four pieces, each of the two wood looks
// appears twice.
std::unique_ptr<engine::Node> make_crate() {
    auto crate = std::make_unique<PlainBreakable>(CRATE_SCENE, "crate", engine::Vec2{16, 16});
    crate->health = 2;
    crate->destruction_sound = "audio/sfx/crate_break";
    crate->debris_textures = {"debris_wood", "debris_wood_2"};
    return crate;
}

// One hit is enough, provided it has the break flag and does at least 1 damage. Six pieces over
// three looks show each look twice.
std::unique_ptr<engine::Node> make_defence_block() {
    auto block = std::make_unique<PlainBreakable>(DEFENCE_BLOCK_SCENE, "defence_block", engine::Vec2{16, 16});
    block->health = 1;
    block->defence_block = true;
    block->destruction_sound = "audio/sfx/stone_break";
    block->debris_textures = {"debris_stone", "debris_metal", "debris_metal_2"};
    block->debris_count = 6;
    return block;
}

}  // namespace

void register_destructible_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // The item entry's fields lie inside `item_spawn`, out of reach of a plain member pointer,
    // hence the accessor lambdas. A spread of 0 throws the pieces straight up, and 1 already
    // covers the full circle, from minus pi to pi. Any `debris_scene` has to yield a
    // DestructiblePiece, or debris_step() logs a warning and makes no debris.
    db.register_class<Destructible, engine::RigidBody2D>("Destructible")
        .strict()
        .property("health", &Destructible::health).range(engine::map_range::AMOUNT)
        .property("defence_block", &Destructible::defence_block)
        .property("is_animation_destroy", &Destructible::is_animation_destroy)
        .property("item_spawn_on_destruction", &Destructible::item_spawn_on_destruction)
        .property<std::string>(
            "item_spawn_scene", [](const Destructible& d) { return d.item_spawn.scene; },
            [](Destructible& d, const std::string& scene) { d.item_spawn.scene = scene; })
        .checked_property<int>(
            "item_spawn_chance", [](const Destructible& d) { return d.item_spawn.chance; },
            [](Destructible& d, const int& chance) {
                // The chance runs from 0 to 100 inclusive. A value such as 101 is refused and the
                // old one kept, not clamped.
                if (chance < 0 || chance > 100) return false;
                d.item_spawn.chance = chance;
                return true;
            })
        .property("debris_spawn_on_destruction", &Destructible::debris_spawn_on_destruction)
        .property("debris_scene", &Destructible::debris_scene)
        .property("debris_explode_force", &Destructible::debris_explode_force).range(engine::map_range::SPEED)
        .property("debris_explode_spread", &Destructible::debris_explode_spread).range(0, 16)
        .property("debris_count", &Destructible::debris_count).range(0, 32)
        .property("is_need_save", &Destructible::is_need_save)
        .property("destruction_sound", &Destructible::destruction_sound)
        .property("take_damage_sound", &Destructible::take_damage_sound);
    // PlainBreakable has no default constructor, so its scenes need the two maker functions.
    db.register_class<PlainBreakable, Destructible>("PlainBreakable");
    scenes.register_scene(CRATE_SCENE, make_crate);
    scenes.register_scene(DEFENCE_BLOCK_SCENE, make_defence_block);

    db.register_class<DestructiblePiece, engine::RigidBody2D>("DestructiblePiece").property("lifetime", &DestructiblePiece::lifetime).range(engine::map_range::SECONDS);
    // This path equals Destructible::DEBRIS_SCENE, the default `debris_scene`; if the two
    // differed, breakables would find no piece under it.
    scenes.register_scene(DestructiblePiece::SCENE_PATH, make_scene<DestructiblePiece>);

    db.register_class<Hydrant, Destructible>("Hydrant");
    scenes.register_scene(Hydrant::SCENE_PATH, make_scene<Hydrant>);
    db.register_class<Safe, Destructible>("Safe");
    scenes.register_scene(Safe::SCENE_PATH, make_scene<Safe>);
    // Only what the variant adds is listed here; health, sounds and debris settings are declared
    // on Destructible.
    db.register_class<Stalactite, Destructible>("Stalactite")
        .property("damage", &Stalactite::damage).range(engine::map_range::AMOUNT)
        .property("knockback", &Stalactite::knockback).range(engine::map_range::SPEED);
    scenes.register_scene(Stalactite::SCENE_PATH, make_scene<Stalactite>);
    db.register_class<Streetlight, Destructible>("Streetlight");
    scenes.register_scene(Streetlight::SCENE_PATH, make_scene<Streetlight>);
    db.register_class<UpdateCapsule, Destructible>("UpdateCapsule")
        .property("update_type", &UpdateCapsule::update_type)
        .checked_property<int>(
            "pickup_type", [](const UpdateCapsule& c) { return c.pickup_type; },
            [](UpdateCapsule& c, const int& type) {
                // Accepts 4 to 27 inclusive; 3 or 28 returns false and leaves `pickup_type` as it
                // was.
                if (type < 4 || type > 27) return false;
                c.pickup_type = type;
                return true;
            })
        .property("update_to_spawn", &UpdateCapsule::update_to_spawn)
        .property("spawn_point", &UpdateCapsule::spawn_point);
    scenes.register_scene(UpdateCapsule::SCENE_PATH, make_scene<UpdateCapsule>);
}

}  // namespace game
