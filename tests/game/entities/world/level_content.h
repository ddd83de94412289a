#pragma once

// What a level holds, read from its tree as loaded (the content tests of the levels count it
// against their budgets), and the placement rules every level keeps: phones where no enemy is,
// targets the laser reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/destructible/safe/safe.h"
#include "game/entities/destructible/update_capsule/update_capsule.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/mouse_in_barrel/barrel.h"
#include "game/entities/interactable/save_phone.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/tutorial/tutorial.h"
#include "game/entities/world/environment/fire/fire.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {

// The vertical span, relative to the floor under the hero, that a laser shot covers.
struct ShotBand {
    float top;
    float bottom;
    bool reaches(float target_top, float target_bottom) const { return top < target_bottom && bottom > target_top; }
};

// The band of a shot `laser_height` tall leaving `muzzle` (a marker somewhere under the hero).
inline ShotBand shot_band(const engine::Node2D& muzzle, float laser_height) {
    float y = muzzle.position().y;
    for (const engine::Node* up = muzzle.get_parent(); up && !dynamic_cast<const Player*>(up); up = up->get_parent()) {
        if (const auto* node = dynamic_cast<const engine::Node2D*>(up)) y += node->position().y;
    }
    return {y - laser_height * 0.5f, y + laser_height * 0.5f};
}

inline const engine::CollisionShape2D* first_shape(const engine::Node& node) {
    for (int i = 0; i < node.get_child_count(); ++i) {
        if (const auto* shape = dynamic_cast<const engine::CollisionShape2D*>(node.get_child(i))) return shape;
    }
    return nullptr;
}

using PickupType = Pickable::PickupType;

// What the level holds, read from its tree as loaded.
struct Content {
    std::map<std::string, int> enemies;  // by scene
    int barrels = 0;
    std::set<std::string> enemy_rooms;   // rooms whose container holds an enemy or barrel
    std::set<std::string> loose_in_containers;  // pickups, phones, safes or capsules inside a container
    std::set<std::string> enemies_outside;      // enemies or barrels outside every container
    std::map<std::string, engine::Vec2> phones;
    int safes = 0;
    int safe_coins = 0;
    std::set<int> capsule_parts;
    std::map<PickupType, int> pickups;  // count by type
    int loose_coins = 0;                // amount of the coins and coin bags lying about
    std::map<std::string, int> fires;   // by room
    std::map<std::string, int> enemies_by_room;
};

class LevelContentTest : public LevelFixture {
protected:
    // The room whose enemies or reset-items container holds `node`, or null.
    static const Room* container_room(const engine::Node& node) {
        for (const engine::Node* up = node.get_parent(); up; up = up->get_parent()) {
            const auto* room = dynamic_cast<const Room*>(up->get_parent());
            if (room && (up == room->enemies_container || up == room->reset_items_container)) return room;
        }
        return nullptr;
    }
    static int bag_amount(const std::string& scene) {
        const auto bag = engine::SceneRegistry::instance().instantiate(scene);
        const auto* pickable = dynamic_cast<const Pickable*>(bag.get());
        return pickable ? pickable->pickup_amount : 0;
    }
    Content read() const {
        Content c;
        const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
            const Room* room = container_room(node);
            const bool is_enemy = dynamic_cast<const Enemy*>(&node) != nullptr;
            const bool is_barrel = dynamic_cast<const Barrel*>(&node) != nullptr;
            if (is_enemy || is_barrel) {
                ++(is_barrel ? c.barrels : c.enemies[node.scene_file_path()]);
                if (room) {
                    c.enemy_rooms.insert(room->name());
                    if (!is_barrel) ++c.enemies_by_room[room->name()];
                } else {
                    c.enemies_outside.insert(node.name());
                }
                return;  // an enemy's own parts are no content of the level
            }
            if (const auto* fire = dynamic_cast<const Fire*>(&node)) {
                const Room* at = level()->room_controller->find_room_at_position(fire->global_position());
                ++c.fires[at ? at->name() : std::string()];
                return;
            }
            bool counted = true;
            if (const auto* phone = dynamic_cast<const SavePhone*>(&node)) {
                c.phones[node.name()] = phone->global_position();
            } else if (const auto* safe = dynamic_cast<const Safe*>(&node)) {
                ++c.safes;
                c.safe_coins += bag_amount(safe->item_spawn.scene);
            } else if (const auto* capsule = dynamic_cast<const UpdateCapsule*>(&node)) {
                c.capsule_parts.insert(capsule->pickup_type);
            } else if (const auto* pickable = dynamic_cast<const Pickable*>(&node)) {
                ++c.pickups[pickable->pickup_type];
                if (pickable->pickup_type == PickupType::COIN || pickable->pickup_type == PickupType::COIN_BAG) {
                    c.loose_coins += pickable->pickup_amount;
                }
            } else {
                counted = false;
            }
            if (counted && room) c.loose_in_containers.insert(node.name());
            for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
        };
        visit(*level());
        return c;
    }
    // A phone is a safe place: no enemy shares its room, and the last room holds one.
    void expect_phones_safe(const Content& c) const {
        const RoomController& rooms = *level()->room_controller;
        for (const auto& [name, at] : c.phones) {
            const Room* room = rooms.find_room_at_position(at);
            ASSERT_NE(room, nullptr) << name;
            EXPECT_FALSE(c.enemy_rooms.contains(room->name())) << name << " shares " << room->name() << " with an enemy";
        }
        const auto* exit = dynamic_cast<const engine::Node2D*>(level()->find_child("LevelExit"));
        ASSERT_NE(exit, nullptr);
        const Room* last = rooms.find_room_at_position(exit->global_position());
        ASSERT_NE(last, nullptr) << "the exit lies in a room";
        EXPECT_TRUE(std::any_of(c.phones.begin(), c.phones.end(),
                                [&](const auto& phone) { return rooms.find_room_at_position(phone.second) == last; }))
            << "the last room holds a phone";
    }
    // Every breakable and every enemy on the ground, with the floor the hero shoots it from: its
    // own, or the lower one 24 px before it on his way (levels run left to right). A laser shot
    // from there reaches it standing, crouched, both or neither; a target only a crouched shot
    // reaches needs the crouch-and-fire sign before it. At least `min_targets` are found.
    void expect_targets_in_reach(size_t min_targets) const {
        const auto laser = engine::SceneRegistry::instance().instantiate(ProjectileLaser::SCENE_PATH);
        ASSERT_NE(laser, nullptr);
        const engine::CollisionShape2D* laser_shape = first_shape(*laser);
        ASSERT_NE(laser_shape, nullptr);
        const float laser_height = laser_shape->shape().size().y;
        const PlayerStateMachine& machine = *hero()->state_machine;
        const ShotBand standing = shot_band(*machine.front_fire_point, laser_height);
        const ShotBand crouched = shot_band(*machine.crouch_fire_point, laser_height);
        engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(hero()->get_tree());
        ASSERT_NE(world, nullptr);

        struct Target {
            std::string name;
            float x;
            bool standing;
            bool crouched;
        };
        std::vector<Target> targets;
        float first_crouch_fire_sign = std::numeric_limits<float>::infinity();
        const auto add = [&](const engine::Node2D& node, const engine::CollisionShape2D& shape) {
            const engine::Vec2 centre = shape.global_position();
            const engine::Vec2 half = shape.shape().size() * 0.5f;
            const float top = centre.y - half.y;
            const float bottom = centre.y + half.y;
            // He stands on what the target stands on, or lower where it stands on a crate: a ray
            // down beside it finds his floor (off a tile seam, which a ray along it passes by).
            float floor_y = bottom;
            engine::PhysicsWorld2D::RayQuery down;
            down.from = {centre.x - half.x - 24.5f, bottom - 6};
            down.to = {down.from.x, bottom + 40};
            down.collision_mask = Player::BODY_MASK;
            down.exclude_object = dynamic_cast<const engine::CollisionObject2D*>(&node);
            if (const auto floor = world->intersect_ray(down); floor && floor->position.y > bottom + 1) {
                floor_y = floor->position.y;
            }
            targets.push_back({std::string(node.name()), centre.x, standing.reaches(top - floor_y, bottom - floor_y),
                               crouched.reaches(top - floor_y, bottom - floor_y)});
        };
        const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
            if (const auto* sign = dynamic_cast<const Tutorial*>(&node)) {
                const auto& a = sign->actions;
                if (std::find(a.begin(), a.end(), "crouch") != a.end() && std::find(a.begin(), a.end(), "fire") != a.end()) {
                    first_crouch_fire_sign = std::min(first_crouch_fire_sign, sign->global_position().x);
                }
            }
            if (const auto* breakable = dynamic_cast<const Destructible*>(&node)) {
                // Defence blocks are walls for bombs; the laser fizzles on them by design.
                if (node.scene_file_path() == "entities/destructible/defence_block/defence_block") return;
                // Shots meet its body or, where it has one, its taller hit area (the streetlight's pole).
                const engine::CollisionShape2D* tallest = breakable->collider;
                for (int i = 0; i < node.get_child_count(); ++i) {
                    const auto* area = dynamic_cast<const engine::Area2D*>(node.get_child(i));
                    const engine::CollisionShape2D* shape = area ? first_shape(*area) : nullptr;
                    if (shape && (!tallest || shape->shape().size().y > tallest->shape().size().y)) tallest = shape;
                }
                if (tallest) add(*breakable, *tallest);
                return;
            }
            if (const auto* enemy = dynamic_cast<const Enemy*>(&node)) {
                // Bats hang from ceilings and dive at the hero, crows fly over him: no floor to
                // shoot them from.
                const bool flyer = node.scene_file_path() == "entities/enemy/bat/bat" ||
                                   node.scene_file_path() == "entities/enemy/crow/crow";
                if (const auto* shape = enemy->detection_area ? first_shape(*enemy->detection_area) : nullptr; shape && !flyer) {
                    add(*enemy, *shape);
                }
                return;
            }
            for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
        };
        visit(*level());
        ASSERT_GE(targets.size(), min_targets) << "the breakables and the ground enemies";

        float first_low = std::numeric_limits<float>::infinity();
        for (const Target& t : targets) {
            EXPECT_TRUE(t.standing || t.crouched) << t.name << " is out of reach of the laser";
            if (!t.standing) first_low = std::min(first_low, t.x);
        }
        if (first_low < std::numeric_limits<float>::infinity()) {
            EXPECT_LT(first_crouch_fire_sign, first_low)
                << "a target at x " << first_low << " needs a crouched shot, and no crouch-and-fire sign stands before it";
        }
    }
};

}  // namespace game::testing
