// Level 1's content against its budget: the enemies by kind and the barrels, the phones, safes,
// capsules, coins and health packs, and the rules that place them: enemies and barrels in their
// room's rebuilt container, pickups and phones outside every container (so that they cannot be
// farmed or lost), no enemy in a room with a phone; and the low targets that only a crouched
// shot reaches come after a sign that teaches firing crouched.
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
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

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
};

class Level1ContentTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        load("level1");
    }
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
                } else {
                    c.enemies_outside.insert(node.name());
                }
                return;  // an enemy's own parts are no content of the level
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
};

TEST_F(Level1ContentTest, TheLevelHoldsItsBudgetOfEnemiesPhonesSafesCapsulesCoinsAndPacks) {
    const Content c = read();
    const std::map<std::string, int> enemies = {
        {"entities/enemy/bat/bat", 5},
        {"entities/enemy/knife_duck/knife_duck", 1},
        {"entities/enemy/snarvel_bomber/snarvel_bomber", 1},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", 2},
        {"entities/enemy/snarvel_jackhammer/snarvel_jack_hammer", 4},
        {"entities/enemy/snarvel_shield/snarvel_shield", 3},
        {"entities/enemy/snarvel_shooter/snarvel_shooter", 2},
        {"entities/enemy/snarvel_shovel/snarvel_with_shovel", 1},
        {"entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper", 2},
        {"entities/enemy/turtle/turtle", 1},
    };
    EXPECT_EQ(c.enemies, enemies) << "22 enemies of ten kinds";
    EXPECT_EQ(c.barrels, 3);
    EXPECT_TRUE(c.enemies_outside.empty()) << *c.enemies_outside.begin() << " is not rebuilt with its room";
    EXPECT_TRUE(c.loose_in_containers.empty()) << *c.loose_in_containers.begin() << " would come back with its room";

    EXPECT_EQ(c.phones.size(), 4u);
    EXPECT_EQ(c.safes, 3);
    EXPECT_EQ(c.capsule_parts, (std::set<int>{4, 5, 6, 7})) << "the three bomb parts and the first missile part";
    EXPECT_EQ(c.pickups.count(PickupType::COIN) ? c.pickups.at(PickupType::COIN) : 0, 25);
    EXPECT_EQ(c.loose_coins + c.safe_coins, 45) << "25 coins, a bag of 5 and three safes of 5";
    EXPECT_EQ(c.safe_coins, 15);
    EXPECT_EQ(c.pickups.count(PickupType::SMALL_HEALTH_PACK) ? c.pickups.at(PickupType::SMALL_HEALTH_PACK) : 0, 2);
    EXPECT_EQ(c.pickups.count(PickupType::BIG_HEALTH_PACK) ? c.pickups.at(PickupType::BIG_HEALTH_PACK) : 0, 1);

    // A phone is a safe place: no enemy shares its room, and the last room holds one.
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

// The vertical span, relative to the floor under the hero, that a laser shot covers.
struct ShotBand {
    float top;
    float bottom;
    bool reaches(float target_top, float target_bottom) const { return top < target_bottom && bottom > target_top; }
};

// The band of a shot `laser_height` tall leaving `muzzle` (a marker somewhere under the hero).
ShotBand shot_band(const engine::Node2D& muzzle, float laser_height) {
    float y = muzzle.position().y;
    for (const engine::Node* up = muzzle.get_parent(); up && !dynamic_cast<const Player*>(up); up = up->get_parent()) {
        if (const auto* node = dynamic_cast<const engine::Node2D*>(up)) y += node->position().y;
    }
    return {y - laser_height * 0.5f, y + laser_height * 0.5f};
}

const engine::CollisionShape2D* first_shape(const engine::Node& node) {
    for (int i = 0; i < node.get_child_count(); ++i) {
        if (const auto* shape = dynamic_cast<const engine::CollisionShape2D*>(node.get_child(i))) return shape;
    }
    return nullptr;
}

// Every breakable and every enemy on the ground, with the floor the hero shoots it from: its own,
// or the lower one 24 px before it on his way (the level runs left to right). A laser shot from
// there reaches it standing, crouched, both or neither; a target only a crouched shot reaches
// needs the crouch-and-fire sign before it.
TEST_F(Level1ContentTest, TargetsAStandingShotMissesComeAfterTheCrouchFireSign) {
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
            // Bats hang from ceilings and dive at the hero: no floor to shoot them from.
            const bool flyer = node.scene_file_path() == "entities/enemy/bat/bat";
            if (const auto* shape = enemy->detection_area ? first_shape(*enemy->detection_area) : nullptr; shape && !flyer) {
                add(*enemy, *shape);
            }
            return;
        }
        for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
    };
    visit(*level());
    ASSERT_GE(targets.size(), 20u) << "the breakables and the ground enemies";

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

}  // namespace
}  // namespace game::testing
