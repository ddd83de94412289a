// Level 2's content against its budget: the enemies by kind and the barrels, the phones, safes,
// capsules (the three water-cannon parts and the second missile part), fires, coins and health
// packs; the rules every level keeps (containers, no enemy beside a phone, targets in reach);
// and what this water level must hold: piranhas in water, bats under a ceiling, the water cannon
// complete before the first fire and the resin thrower, and the secret room Room_16 behind a wall
// that only a bomb opens, with Nubbet's hint beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/core/weak_ref.h"
#include "engine/physics/physics_world_2d.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/world/environment/level_change_area.h"
#include "game/entities/world/environment/water/water_2.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "tests/game/entities/world/level_content.h"
#include "tests/game/entities/world/level_fixture.h"
#include "tests/game/entities/world/level_targets.h"

namespace game::testing {
namespace {

using engine::Vec2;
using PickupType = Pickable::PickupType;

class Level2ContentTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        load("level2");
    }
    const Room* room_of(Vec2 at) const { return level()->room_controller->find_room_at_position(at); }
    // The level's nodes made from `scene`, in tree order.
    std::vector<const engine::Node2D*> all_of(const std::string& scene) const {
        std::vector<const engine::Node2D*> found;
        const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
            if (node.scene_file_path() == scene) {
                if (const auto* placed = dynamic_cast<const engine::Node2D*>(&node)) found.push_back(placed);
                return;
            }
            for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
        };
        visit(*level());
        return found;
    }
    // Enemies (not barrels) by the room whose container holds them, fires by the room they lie in.
    std::map<std::string, int> enemies_by_room() const {
        std::map<std::string, int> count;
        const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
            if (dynamic_cast<const Enemy*>(&node)) {
                if (const Room* room = container_room(node)) ++count[room->name()];
                return;
            }
            for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
        };
        visit(*level());
        return count;
    }
    std::map<std::string, int> fires_by_room() const {
        std::map<std::string, int> count;
        for (const engine::Node2D* fire : all_of("entities/world/enviroment/fire/fire")) {
            ++count[room_of(fire->global_position())->name()];
        }
        return count;
    }
    const engine::Node2D* capsule_of_part(int part) const {
        for (const engine::Node2D* node : all_of(UpdateCapsule::SCENE_PATH)) {
            if (static_cast<const UpdateCapsule*>(node)->pickup_type == part) return node;
        }
        return nullptr;
    }
};

TEST_F(Level2ContentTest, TheLevelHoldsItsBudgetOfEnemiesPhonesSafesCapsulesFiresCoinsAndPacks) {
    const LevelContent c = read_level_content(*level());
    const std::map<std::string, int> enemies = {
        {"entities/enemy/bat/bat", 5},
        {"entities/enemy/crow/crow", 1},
        {"entities/enemy/crudgeon_pistol/crudgeon_pistol", 4},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", 1},
        {"entities/enemy/knife_duck/knife_duck", 2},
        {"entities/enemy/pirahna/pirahna", 5},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", 2},
        {"entities/enemy/snarvel_jackhammer/snarvel_jack_hammer", 1},
        {"entities/enemy/snarvel_shield/snarvel_shield", 2},
        {"entities/enemy/snarvel_shooter/snarvel_shooter", 2},
        {"entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper", 3},
        {"entities/enemy/turtle/turtle", 1},
    };
    expect_budget(c, {enemies, "29 enemies of twelve kinds", 2, 5, 4, 25, 50, 20, 3, 1});

    EXPECT_EQ(c.capsule_parts, (std::set<int>{8, 13, 14, 15})) << "the second missile part and the three water-cannon parts";
    EXPECT_EQ(fires_by_room(), (std::map<std::string, int>{{"Room_7", 1}, {"Room_9", 1}}));

    const std::map<std::string, int> objects = {
        {"entities/rope/rope", 4},
        {"entities/world/enviroment/submarine/submarine", 1},
        {"entities/destructible/stalactite/stalactite", 4},
        {"entities/destructible/hydrant/hydrant", 1},
        {"entities/destructible/defence_block/defence_block", 2},
        {"entities/world/enviroment/lift", 1},
        {"entities/world/enviroment/falling_platform", 2},
        {"entities/dead_zone/dead_zone", 1},
        {"entities/enemy/thorns/thorns", 1},
        {"entities/world/enviroment/water/water_2", 4},
        {"entities/npc/nubbet", 1},
        {"entities/npc/nubbet_hint", 1},
    };
    for (const auto& [scene, count] : objects) EXPECT_EQ(c.other_count(scene), count) << scene;

    expect_phones_apart_from_enemies_and_one_by_the_exit(*level(), c);
}

TEST_F(Level2ContentTest, QuietRoomsHoldThePhonesAndTheFightsRiseToTheLighthouse) {
    const LevelContent c = read_level_content(*level());
    const std::map<std::string, int> enemies = enemies_by_room();
    ASSERT_EQ(level()->room_controller->rooms().size(), 14u);
    for (const char* quiet : {"Room_1", "Room_4", "Room_7", "Room_9", "Room_11", "Room_13", "Room_16"}) {
        EXPECT_FALSE(enemies.contains(quiet)) << quiet;
    }
    std::map<std::string, std::string> phone_rooms;
    for (const auto& [name, at] : c.phones) phone_rooms[name] = room_of(at)->name();
    EXPECT_EQ(phone_rooms, (std::map<std::string, std::string>{{"Phone_1", "Room_4"},
                                                                {"Phone_2", "Room_7"},
                                                                {"Phone_3", "Room_9"},
                                                                {"Phone_4", "Room_11"},
                                                                {"Phone_5", "Room_13"}}));
    EXPECT_LT(enemies.at("Room_2"), enemies.at("Room_5"));
    EXPECT_GE(enemies.at("Room_10"), 6) << "the sluice gates are the gauntlet";
}

TEST_F(Level2ContentTest, FourteenRoomsWithTheSecretRoom16TheStageCardTheMusicAndAnExitToTheBossLevel) {
    std::set<std::string> names;
    for (const Room* each : level()->room_controller->rooms()) names.insert(each->name());
    std::set<std::string> expected = {"Room_16"};
    for (int i = 1; i <= 13; ++i) expected.insert("Room_" + std::to_string(i));
    EXPECT_EQ(names, expected) << "Room_14 and Room_15 stay unused: the secret room keeps its name";

    const auto* exit = dynamic_cast<const LevelChangeArea*>(level()->find_child("LevelExit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->level(), static_cast<int>(SceneManager::Levels::Level2Boss));
    EXPECT_EQ(room_of(exit->global_position())->name(), "Room_13");
    // The first load in this save showed the stage card and stored that it did.
    EXPECT_TRUE(Storage::instance()->load(Storage::SaveSection::LEVEL, "scene_transition_level_2", false).as_bool());
    EXPECT_EQ(level()->level_music_intro, "audio/music/level2_intro");
    EXPECT_EQ(level()->level_music, "audio/music/level2_loop");
}

// Every kind where its behaviour works: a piranha inside a body of water, a bat hanging under
// solid ceiling.
TEST_F(Level2ContentTest, PiranhasSwimInWaterAndBatsHangUnderACeiling) {
    const auto waters = all_of(Water2::SCENE_PATH);
    ASSERT_GE(waters.size(), 3u) << "the basin, the flooded warehouse and the cave's pools";
    const auto in_water = [&](Vec2 at) {
        return std::any_of(waters.begin(), waters.end(), [&](const engine::Node2D* node) {
            const auto& outline = static_cast<const Water2*>(node)->polygon();
            Vec2 low = outline.front(), high = outline.front();
            for (Vec2 p : outline) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
            const Vec2 local = at - node->global_position();
            return local.x > low.x && local.x < high.x && local.y > low.y && local.y < high.y;
        });
    };
    const auto piranhas = all_of("entities/enemy/pirahna/pirahna");
    ASSERT_EQ(piranhas.size(), 5u);
    for (const engine::Node2D* fish : piranhas) EXPECT_TRUE(in_water(fish->global_position())) << fish->name();

    engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(hero()->get_tree());
    ASSERT_NE(world, nullptr);
    const auto bats = all_of("entities/enemy/bat/bat");
    ASSERT_EQ(bats.size(), 5u);
    for (const engine::Node2D* bat : bats) {
        // Only the rooms near the hero collide: he goes below the bat first.
        hero()->set_global_position(bat->global_position() + Vec2(0, 24));
        run_frames(75);
        engine::PhysicsWorld2D::RayQuery up;
        up.from = bat->global_position();
        up.to = up.from + Vec2(0, -8);  // the bat's own ceiling ray
        up.collision_mask = 1;
        EXPECT_TRUE(world->intersect_ray(up).has_value())
            << bat->name() << " at " << up.from.x << "," << up.from.y << " has no ceiling above it";
    }
}

// The level runs left to right: the third water-cannon part comes before the first fire and
// before the resin thrower, whom only the water cannon beats.
TEST_F(Level2ContentTest, TheWaterCannonIsCompleteBeforeTheFiresAndTheResinThrower) {
    const engine::Node2D* last_part = capsule_of_part(15);
    ASSERT_NE(last_part, nullptr);
    for (int part : {13, 14}) {
        const engine::Node2D* earlier = capsule_of_part(part);
        ASSERT_NE(earlier, nullptr) << part;
        EXPECT_LT(earlier->global_position().x, last_part->global_position().x) << "part " << part;
    }
    const auto fires = all_of("entities/world/enviroment/fire/fire");
    const auto throwers = all_of("entities/enemy/crudgeon_resine/crudgeon_resine");
    ASSERT_EQ(fires.size(), 2u);
    ASSERT_EQ(throwers.size(), 1u);
    for (const auto* after : {fires[0], fires[1], throwers[0]}) {
        EXPECT_GT(after->global_position().x, last_part->global_position().x) << after->name();
    }
}

// Room_16 lies behind the net loft's wall of defence blocks: laser shots leave the wall standing,
// a bomb's breaking hit opens it, and the hero then walks through into the vault; Nubbet's hint
// waits in the loft.
TEST_F(Level2ContentTest, TheSecretRoomOpensOnlyToABombAndNubbetsHintStandsBesideIt) {
    const Room* loft = room("Room_11");
    const Room* vault = room("Room_16");
    ASSERT_NE(loft, nullptr);
    ASSERT_NE(vault, nullptr);
    const auto* hint = level()->get_node_or_null<engine::Node2D>("Map/Objects/NubbetHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(room_of(hint->global_position()), loft);
    const auto* nubbet = level()->get_node_or_null<engine::Node2D>("Map/Objects/Nubbet");
    ASSERT_NE(nubbet, nullptr);
    EXPECT_EQ(room_of(nubbet->global_position())->name(), "Room_4");

    std::vector<engine::WeakRef<Destructible>> wall;
    for (const engine::Node2D* node : all_of("entities/destructible/defence_block/defence_block")) {
        EXPECT_EQ(room_of(node->global_position()), loft) << node->name();
        wall.emplace_back(const_cast<Destructible*>(dynamic_cast<const Destructible*>(node)));
    }
    ASSERT_EQ(wall.size(), 2u);

    // The hero stands in the loft facing the wall, where a laser shot would meet it.
    const Vec2 before_wall = wall.front().get()->global_position() + Vec2(40, -1);
    hero()->set_global_position(before_wall);
    hero()->velocity = {};
    ASSERT_TRUE(run_until([&] { return room_of(hero()->global_position()) == loft && hero()->is_on_floor(); }, 300));
    run_frames(90);
    for (auto& block : wall) block.get()->take_damage(1, false);
    run_frames(5);
    for (auto& block : wall) EXPECT_TRUE(block.get() && !block.get()->is_destroyed()) << "a plain shot leaves the wall";

    std::set<std::string> entered;
    engine::Node listener("Listener");
    EventBus::instance()->room_on_active_room_changed.connect(&listener, [&](Room* each) {
        if (each) entered.insert(each->name());
    });
    for (auto& block : wall) block.get()->take_damage(1, true);
    run_frames(60);
    for (auto& block : wall) EXPECT_TRUE(!block.get() || block.get()->is_destroyed()) << "a bomb opens it";
    input().action_press("left");
    EXPECT_TRUE(run_until([&] { return entered.contains("Room_16"); }, 60 * 8)) << "walked through into the vault";
    input().action_release("left");
}

TEST_F(Level2ContentTest, TargetsAStandingShotMissesComeAfterTheCrouchFireSign) {
    const LaserTargets reach = laser_targets(*level(), *hero());
    ASSERT_GE(reach.targets.size(), 15u) << "the breakables and the ground enemies";
    expect_targets_reached(reach);
}

}  // namespace
}  // namespace game::testing
