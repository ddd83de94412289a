// The five level maps together against the game-wide counts the achievements and the upgrades
// need: 24 save phones at distinct places, 19 safes, at least 11 fires the water cannon can reach
// (those of level 2 from its third water-cannon capsule on, and every later level's), 21 capsules
// holding the 21 parts of the seven needed upgrades (the water cannon's all before level 5, whose
// power yard needs it), the three wheel throwers of level 3, every
// enemy kind placed somewhere and at least 100 enemies, and level 2's secret room "Room_16".
// Read from the map files, so that a level still a stand-in (its map's "title" says so) shows up
// by name: the bounds that hold for any part of the game are checked at once, the totals only
// when all five levels are built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/tiled_map.h"

namespace game::testing {
namespace {

constexpr const char* PHONE = "entities/interactable/save_phone";
constexpr const char* SAFE = "entities/destructible/safe/safe";
constexpr const char* CAPSULE = "entities/destructible/update_capsule/update_capsule";
constexpr const char* FIRE = "entities/world/enviroment/fire/fire";
constexpr const char* BARREL = "entities/enemy/mouse_in_barrel/barrel";
constexpr const char* WHEEL_THROWER = "entities/enemy/snarvel_wheel/snarvel_wheel";
constexpr int WATERCANNON_PART_3 = 15;

// The kill names of the 21 enemy kinds; a placed enemy's scene is named for its kind (the barrel
// stands for the mouse it lets out).
const std::set<std::string> ENEMY_KINDS = {
    "bat", "snarvel_gunner", "snarvel_jack_hammer", "snarvel_shield", "snarvel_walker_jumper",
    "mouse_in_barrel", "pirahna", "turtle", "crudgeon_pistol", "grobb_scooter", "crudgeon_resine",
    "snarvel_bomber", "snarvel_driller", "snarvel_shooter", "snarvel_wheel", "grobb_bomber",
    "grobb_with_pistol", "snarvel_heavy", "snarvel_with_shovel", "crow", "knife_duck"};

// The parts "all_upgrades" needs: bomb, missile, water cannon, flight, sprint, steel wheel and
// energy gun, three each (the machine gun's 10-12 unlock nothing).
std::set<int> needed_parts() {
    std::set<int> parts;
    for (int part = 4; part <= 27; ++part) {
        if (part < 10 || part > 12) parts.insert(part);
    }
    return parts;
}

struct LevelMap {
    std::string key;
    engine::TiledMap map;
    bool stand_in = false;
    std::vector<const engine::TiledMap::Object*> objects_of(const std::string& type) const {
        std::vector<const engine::TiledMap::Object*> found;
        for (const auto& layer : map.layers) {
            for (const auto& object : layer.objects) {
                if (object.type == type) found.push_back(&object);
            }
        }
        return found;
    }
};

class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= 5; ++n) {
            const std::string key = "level" + std::to_string(n);
            const std::string path = std::string(MEKKANAUT_SOURCE_DIR) + "/assets/levels/world/" + key + ".tmj";
            auto map = engine::TiledMap::load(path);
            ASSERT_TRUE(map) << path;
            const bool stand_in = map->properties.get("title", "").as_string().find("stand-in") != std::string::npos;
            if (stand_in) stand_ins_.push_back(key);
            levels_.push_back({key, std::move(*map), stand_in});
        }
    }
    const LevelMap& level(const std::string& key) const {
        for (const LevelMap& each : levels_) {
            if (each.key == key) return each;
        }
        throw std::out_of_range(key);
    }
    std::string stand_ins() const {
        std::string names;
        for (const std::string& key : stand_ins_) names += (names.empty() ? "" : ", ") + key;
        return names;
    }
    std::vector<LevelMap> levels_;
    std::vector<std::string> stand_ins_;
};

TEST_F(GameContentTest, TheFiveLevelsTogetherMeetTheGameWideCounts) {
    std::set<std::string> phone_places;  // "level:x,y", the achievement's key
    size_t phones = 0;
    size_t safes = 0;
    size_t fires_for_the_cannon = 0;
    std::map<int, std::string> parts;  // part -> the level whose capsule holds it
    std::map<std::string, int> enemies;
    for (const LevelMap& each : levels_) {
        SCOPED_TRACE(each.key);
        for (const auto* phone : each.objects_of(PHONE)) {
            ++phones;
            EXPECT_TRUE(phone_places
                            .insert(each.key + ":" + std::to_string(phone->position.x) + "," +
                                    std::to_string(phone->position.y))
                            .second)
                << phone->name << " stands where another phone of its level stands";
        }
        std::set<std::string> safe_names;
        for (const auto* safe : each.objects_of(SAFE)) {
            ++safes;
            EXPECT_TRUE(safe_names.insert(safe->name).second) << "two safes named " << safe->name;
        }
        float cannon_from = each.key == "level2" ? std::numeric_limits<float>::infinity() : 0;
        for (const auto* capsule : each.objects_of(CAPSULE)) {
            const int part = static_cast<int>(capsule->properties.get("pickup_type", int64_t{0}).as_int());
            if (each.key == "level2" && part == WATERCANNON_PART_3) cannon_from = capsule->position.x;
            EXPECT_TRUE(parts.emplace(part, each.key).second)
                << "part " << part << " is held by a capsule of " << parts[part] << " as well";
        }
        if (each.key != "level1") {
            for (const auto* fire : each.objects_of(FIRE)) fires_for_the_cannon += fire->position.x >= cannon_from;
        }
        for (const auto& layer : each.map.layers) {
            for (const auto& object : layer.objects) {
                if (!object.type.starts_with("entities/enemy/")) continue;
                const std::string kind =
                    object.type == BARREL ? "mouse_in_barrel" : std::filesystem::path(object.type).filename().string();
                if (ENEMY_KINDS.contains(kind)) ++enemies[kind];
            }
        }
    }
    EXPECT_LE(phones, 24u);
    EXPECT_LE(safes, 19u);
    for (const auto& [part, where] : parts) {
        EXPECT_TRUE(needed_parts().contains(part)) << where << " holds part " << part;
    }
    if (!level("level2").stand_in) {
        const auto& rooms = level("level2").objects_of("entities/world/rooms/room");
        EXPECT_TRUE(std::any_of(rooms.begin(), rooms.end(), [](const auto* room) { return room->name == "Room_16"; }))
            << "the secret room";
    }
    if (!level("level3").stand_in) {
        EXPECT_EQ(level("level3").objects_of(WHEEL_THROWER).size(), 3u);
    }
    // Arcwright's transformers in level 5 take only the water cannon: all three of its parts
    // come before that level.
    for (int part = WATERCANNON_PART_3 - 2; part <= WATERCANNON_PART_3; ++part) {
        if (!parts.contains(part)) continue;
        EXPECT_NE(parts[part], "level5") << "water-cannon part " << part;
    }
    if (!stand_ins_.empty()) {
        GTEST_SKIP() << "the totals wait for the levels still stand-ins: " << stand_ins();
    }

    EXPECT_EQ(phones, 24u) << "call_all_booths";
    EXPECT_EQ(safes, 19u) << "all_safes";
    EXPECT_GE(fires_for_the_cannon, 11u) << "extinguish_fires";
    std::set<int> held;
    for (const auto& [part, where] : parts) held.insert(part);
    EXPECT_EQ(held, needed_parts()) << "all_upgrades";
    std::set<std::string> placed;
    int placed_enemies = 0;
    for (const auto& [kind, count] : enemies) {
        placed.insert(kind);
        if (kind != "mouse_in_barrel") placed_enemies += count;
    }
    EXPECT_EQ(placed, ENEMY_KINDS) << "every kind of the enemy catalog";
    EXPECT_GE(placed_enemies, 100) << "kills_100";
}

}  // namespace
}  // namespace game::testing
