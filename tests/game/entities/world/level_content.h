#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene_registry.h"
#include "game/entities/destructible/safe/safe.h"
#include "game/entities/destructible/update_capsule/update_capsule.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/mouse_in_barrel/barrel.h"
#include "game/entities/interactable/save_phone.h"
#include "game/entities/pickable/pickable.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"

namespace game::testing {

// What a level holds, read from its tree as loaded: the budget a level's content test checks.
struct LevelContent {
    std::map<std::string, int> enemies;  // by scene
    int barrels = 0;
    std::set<std::string> enemy_rooms;          // rooms whose container holds an enemy or barrel
    std::set<std::string> loose_in_containers;  // pickups, phones, safes or capsules inside a container
    std::set<std::string> enemies_outside;      // enemies or barrels outside every container
    std::map<std::string, engine::Vec2> phones;
    int safes = 0;
    int safe_coins = 0;
    std::set<int> capsule_parts;
    std::map<Pickable::PickupType, int> pickups;  // count by type
    int loose_coins = 0;                          // amount of the coins and coin bags lying about
    std::map<std::string, int> others;            // every other node made from a scene file, by scene

    int pickup_count(Pickable::PickupType type) const { return pickups.contains(type) ? pickups.at(type) : 0; }
    int other_count(const std::string& scene) const { return others.contains(scene) ? others.at(scene) : 0; }
};

// The counts a level's content test expects of it.
struct LevelBudget {
    std::map<std::string, int> enemies;  // by scene
    const char* enemy_note;              // the enemies in words ("22 enemies of ten kinds")
    int barrels;
    size_t phones;
    int safes;
    int coins;       // loose coin pickups
    int all_coins;   // what the loose coins, coin bags and safes hold together
    int safe_coins;
    int small_packs;
    int big_packs;
};

// Checks `c` against `budget`, and that every enemy and barrel sits in a room's container and no
// pickup, phone, safe or capsule does (they would come back with the room).
inline void expect_budget(const LevelContent& c, const LevelBudget& budget) {
    EXPECT_EQ(c.enemies, budget.enemies) << budget.enemy_note;
    EXPECT_EQ(c.barrels, budget.barrels);
    EXPECT_TRUE(c.enemies_outside.empty()) << *c.enemies_outside.begin() << " is not rebuilt with its room";
    EXPECT_TRUE(c.loose_in_containers.empty()) << *c.loose_in_containers.begin() << " would come back with its room";
    EXPECT_EQ(c.phones.size(), budget.phones);
    EXPECT_EQ(c.safes, budget.safes);
    EXPECT_EQ(c.pickup_count(Pickable::PickupType::COIN), budget.coins);
    EXPECT_EQ(c.loose_coins + c.safe_coins, budget.all_coins);
    EXPECT_EQ(c.safe_coins, budget.safe_coins);
    EXPECT_EQ(c.pickup_count(Pickable::PickupType::SMALL_HEALTH_PACK), budget.small_packs);
    EXPECT_EQ(c.pickup_count(Pickable::PickupType::BIG_HEALTH_PACK), budget.big_packs);
}

// The room whose enemies or reset-items container holds `node`, or null.
inline const Room* container_room(const engine::Node& node) {
    for (const engine::Node* up = node.get_parent(); up; up = up->get_parent()) {
        const auto* room = dynamic_cast<const Room*>(up->get_parent());
        if (room && (up == room->enemies_container || up == room->reset_items_container)) return room;
    }
    return nullptr;
}

inline LevelContent read_level_content(const engine::Node& level) {
    const auto bag_amount = [](const std::string& scene) {
        const auto bag = engine::SceneRegistry::instance().instantiate(scene);
        const auto* pickable = dynamic_cast<const Pickable*>(bag.get());
        return pickable ? pickable->pickup_amount : 0;
    };
    LevelContent c;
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
            if (pickable->pickup_type == Pickable::PickupType::COIN ||
                pickable->pickup_type == Pickable::PickupType::COIN_BAG) {
                c.loose_coins += pickable->pickup_amount;
            }
        } else {
            counted = false;
            if (&node != &level && !node.scene_file_path().empty()) ++c.others[node.scene_file_path()];
        }
        if (counted && room) c.loose_in_containers.insert(node.name());
        for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
    };
    visit(level);
    return c;
}

// A phone is a safe place: no enemy shares its room, and the room of the level's exit holds one.
inline void expect_phones_apart_from_enemies_and_one_by_the_exit(const BaseLevel& level, const LevelContent& c) {
    const RoomController& rooms = *level.room_controller;
    for (const auto& [name, at] : c.phones) {
        const Room* room = rooms.find_room_at_position(at);
        ASSERT_NE(room, nullptr) << name;
        EXPECT_FALSE(c.enemy_rooms.contains(room->name())) << name << " shares " << room->name() << " with an enemy";
    }
    const auto* exit = dynamic_cast<const engine::Node2D*>(level.find_child("LevelExit"));
    ASSERT_NE(exit, nullptr);
    const Room* last = rooms.find_room_at_position(exit->global_position());
    ASSERT_NE(last, nullptr) << "the exit lies in a room";
    EXPECT_TRUE(std::any_of(c.phones.begin(), c.phones.end(),
                            [&](const auto& phone) { return rooms.find_room_at_position(phone.second) == last; }))
        << "the last room holds a phone";
}

}  // namespace game::testing
