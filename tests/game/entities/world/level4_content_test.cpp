// Level 4's content against its budget: 33 enemies of thirteen kinds, five phones in rooms no
// enemy shares, four safes, the capsules of the last two steel-wheel parts and the first two
// flight parts, five fires, 50 coins, and the four health packs, each off the route; the world
// objects the foundry is built from; and targets within the laser's reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/io/translation_server.h"
#include "engine/render/node2d.h"
#include "engine/ui/label.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/enemy/thorns/thorns.h"
#include "game/entities/world/environment/level_change_area.h"
#include "tests/game/entities/world/level_content.h"
#include "tests/game/entities/world/level_fixture.h"
#include "tests/game/entities/world/level_targets.h"

namespace game::testing {
namespace {

using PickupType = Pickable::PickupType;

class Level4ContentTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        load("level4");
    }
    // Where the health packs of the level lie.
    std::vector<engine::Vec2> health_packs() const {
        std::vector<engine::Vec2> places;
        for (const engine::Node* node : level()->find_children("*", true)) {
            const auto* pack = dynamic_cast<const Pickable*>(node);
            if (pack && (pack->pickup_type == PickupType::SMALL_HEALTH_PACK ||
                         pack->pickup_type == PickupType::BIG_HEALTH_PACK)) {
                places.push_back(pack->global_position());
            }
        }
        return places;
    }
    // The route's markers in order.
    std::vector<engine::Vec2> route() const {
        std::vector<engine::Vec2> points;
        const auto* markers = level()->get_node_or_null<engine::Node>("Map/BotRoute");
        for (int i = 0; markers && i < markers->get_child_count(); ++i) {
            if (const auto* marker = dynamic_cast<const engine::Node2D*>(markers->get_child(i))) {
                points.push_back(marker->global_position());
            }
        }
        return points;
    }
};

TEST_F(Level4ContentTest, TheLevelHoldsItsBudgetOfEnemiesPhonesSafesCapsulesCoinsAndPacks) {
    const LevelContent c = read_level_content(*level());
    const std::map<std::string, int> enemies = {
        {"entities/enemy/bat/bat", 5},
        {"entities/enemy/crudgeon_pistol/crudgeon_pistol", 2},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", 3},
        {"entities/enemy/knife_duck/knife_duck", 1},
        {"entities/enemy/pirahna/pirahna", 2},
        {"entities/enemy/snarvel_bomber/snarvel_bomber", 2},
        {"entities/enemy/snarvel_driller/snarvel_driller", 5},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", 1},
        {"entities/enemy/snarvel_heavy/snarvel_heavy", 4},
        {"entities/enemy/snarvel_jackhammer/snarvel_jack_hammer", 1},
        {"entities/enemy/snarvel_shovel/snarvel_with_shovel", 2},
        {"entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper", 2},
        {"entities/enemy/turtle/turtle", 3},
    };
    expect_budget(c, {enemies, "33 enemies of thirteen kinds", 0, 5, 4, 25, 50, 20, 3, 1});

    EXPECT_EQ(c.capsule_parts, (std::set<int>{16, 17, 23, 24})) << "steel wheel parts 2 and 3, flight parts 1 and 2";
    EXPECT_EQ(c.pickup_count(PickupType::COIN_BAG), 1);
}

TEST_F(Level4ContentTest, TheFoundryIsBuiltOfItsFiresHazardsAndMachines) {
    const LevelContent c = read_level_content(*level());
    const std::map<std::string, int> objects = {
        {"entities/world/rooms/room", 13},
        {"entities/world/enviroment/fire/fire", 5},
        {"entities/enemy/saw/saw", 3},
        {"entities/enemy/electric_trap/electric_trap", 3},
        {"entities/destructible/stalactite/stalactite", 4},
        {"entities/world/enviroment/falling_platform", 3},
        {"entities/world/enviroment/lift", 1},
        {"entities/dead_zone/dead_zone", 1},
        {"entities/world/enviroment/water/water_2", 2},
        {"entities/tutorial/tutorial_action_visual", 1},
    };
    for (const auto& [scene, count] : objects) EXPECT_EQ(c.other_count(scene), count) << scene;
    EXPECT_EQ(c.other_count("entities/tutorial/tutorial"), 1) << "the gate's crouch-and-fire reminder";

    // One strip of plain thorns and two that the steel wheel rolls over.
    int plain = 0;
    int steel = 0;
    for (const Room* room : level()->room_controller->rooms()) {
        for (const engine::Node* each : room->enemies_container->find_children("*", true)) {
            if (const auto* strip = dynamic_cast<const Thorns*>(each)) ++(strip->steel_wheel_avoid ? steel : plain);
        }
    }
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(steel, 2);
}

TEST_F(Level4ContentTest, PhonesStandInRoomsWithoutEnemiesAndTheLastRoomHoldsOneAndTheExit) {
    const LevelContent c = read_level_content(*level());
    expect_phones_apart_from_enemies_and_one_by_the_exit(*level(), c);
    const RoomController& rooms = *level()->room_controller;
    std::set<std::string> names;
    for (const Room* room : rooms.rooms()) names.insert(room->name());
    for (int i = 1; i <= 13; ++i) EXPECT_TRUE(names.contains("Room_" + std::to_string(i))) << i;
    const auto* exit = dynamic_cast<const LevelChangeArea*>(level()->find_child("LevelExit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->level(), static_cast<int>(SceneManager::Levels::Level4Boss));
    const Room* last = rooms.find_room_at_position(exit->global_position());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name(), "Room_13");
}

// The level can be finished without a health pack: every pack lies in an alcove, away from the
// markers of the route.
TEST_F(Level4ContentTest, EveryHealthPackLiesOffTheRoute) {
    const std::vector<engine::Vec2> markers = route();
    ASSERT_GE(markers.size(), 40u);
    const std::vector<engine::Vec2> packs = health_packs();
    ASSERT_EQ(packs.size(), 4u);
    for (const engine::Vec2 pack : packs) {
        for (const engine::Vec2 marker : markers) {
            EXPECT_GT(pack.distance_to(marker), 48.0f)
                << "a pack at " << pack.x << "," << pack.y << " lies by the route's marker at " << marker.x << ","
                << marker.y;
        }
    }
}

// Targets on the floor the hero shoots from, and the low ones (safes, turtles, the knife duck)
// come after the gate's reminder to fire crouched.
TEST_F(Level4ContentTest, TargetsAStandingShotMissesComeAfterTheCrouchFireSign) {
    const LaserTargets reach = laser_targets(*level(), *hero());
    ASSERT_GE(reach.targets.size(), 30u) << "the breakables and the ground enemies";
    expect_targets_reached(reach);
}

// The level's first load in a save shows the stage card with its number and name, and the level
// plays its own music: the intro, then the loop.
class Level4ArrivalTest : public LevelFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(Level4ArrivalTest, TheFirstLoadShowsTheStageCardAndTheLevelPlaysItsOwnMusic) {
    std::string top;
    std::string bottom;
    SceneManager::instance()->load_level("level4");
    ASSERT_TRUE(run_until(
        [&] {
            for (engine::Node* node : tree->root()->find_children("*", true)) {
                if (auto* screen = dynamic_cast<SceneTransitionScreen*>(node); screen && screen->has_card()) {
                    top = screen->top_title->text();
                    bottom = screen->bottom_title->text();
                }
            }
            return !bottom.empty();
        },
        120));
    auto& tr = engine::TranslationServer::instance();
    EXPECT_EQ(top, tr.translate("TRANSITION_STAGE") + " 4");
    EXPECT_EQ(bottom, tr.translate("TRANSITION_LEVEL_NAME_4"));
    ASSERT_TRUE(run_until([&] { return level() && level()->music_played(); }, 900));
    EXPECT_EQ(level()->level_music_intro, "audio/music/level4_intro");
    EXPECT_EQ(level()->active_music(), "audio/music/level4_loop") << "no room of the level has music of its own";
}

}  // namespace
}  // namespace game::testing
