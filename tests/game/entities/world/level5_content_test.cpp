// Level 5's content against its budget: the enemies by kind, the phones, safes, capsules (the
// last flight part and the three energy-gun parts), fires, coins and health packs; the rules
// every level keeps (containers, no enemy beside a phone, targets in reach); and what this level
// must hold for what follows it: the phone before the power yard and the one in the exit room,
// and the power yard itself kept empty for Arcwright's fight with its markers, open on both sides.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/ui/label.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/world/rooms/room.h"
#include "tests/game/entities/world/level_content.h"

namespace game::testing {
namespace {

class Level5ContentTest : public LevelContentTest {
protected:
    void SetUp() override {
        start();
        load("level5");
    }
    const Room* room_of(engine::Vec2 at) const { return level()->room_controller->find_room_at_position(at); }
};

TEST_F(Level5ContentTest, TheLevelHoldsItsBudgetOfEnemiesPhonesSafesCapsulesFiresCoinsAndPacks) {
    const Content c = read();
    const std::map<std::string, int> enemies = {
        {"entities/enemy/crow/crow", 8},
        {"entities/enemy/crudgeon_pistol/crudgeon_pistol", 1},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", 2},
        {"entities/enemy/grobb_bomber/grobb_bomber", 2},
        {"entities/enemy/grobb_with_pistol/grobb_with_pistol", 4},
        {"entities/enemy/knife_duck/knife_duck", 3},
        {"entities/enemy/snarvel_gunner/snarvel_gunner", 2},
        {"entities/enemy/snarvel_heavy/snarvel_heavy", 1},
        {"entities/enemy/snarvel_shield/snarvel_shield", 3},
        {"entities/enemy/snarvel_shooter/snarvel_shooter", 2},
        {"entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper", 1},
        {"entities/enemy/turtle/turtle", 2},
    };
    EXPECT_EQ(c.enemies, enemies) << "31 enemies of twelve kinds";
    EXPECT_EQ(c.barrels, 0);
    EXPECT_TRUE(c.enemies_outside.empty()) << *c.enemies_outside.begin() << " is not rebuilt with its room";
    EXPECT_TRUE(c.loose_in_containers.empty()) << *c.loose_in_containers.begin() << " would come back with its room";

    EXPECT_EQ(c.phones.size(), 5u);
    EXPECT_EQ(c.safes, 4);
    EXPECT_EQ(c.capsule_parts, (std::set<int>{18, 25, 26, 27})) << "the last flight part and the three energy-gun parts";
    EXPECT_EQ(c.fires, (std::map<std::string, int>{{"Room_4", 1}, {"Room_9", 1}}));
    EXPECT_EQ(c.pickups.count(PickupType::COIN) ? c.pickups.at(PickupType::COIN) : 0, 25);
    EXPECT_EQ(c.loose_coins + c.safe_coins, 50) << "25 coins, a bag of 5 and four safes of 5";
    EXPECT_EQ(c.safe_coins, 20);
    EXPECT_EQ(c.pickups.count(PickupType::SMALL_HEALTH_PACK) ? c.pickups.at(PickupType::SMALL_HEALTH_PACK) : 0, 4);
    EXPECT_EQ(c.pickups.count(PickupType::BIG_HEALTH_PACK) ? c.pickups.at(PickupType::BIG_HEALTH_PACK) : 0, 2);
    expect_phones_safe(c);
}

TEST_F(Level5ContentTest, ThePhonesBeforeThePowerYardAndInTheExitRoomAndTheRisingFights) {
    const Content c = read();
    ASSERT_EQ(level()->room_controller->rooms().size(), 13u);
    ASSERT_TRUE(c.phones.contains("Phone_3") && c.phones.contains("Phone_5"));
    EXPECT_EQ(room_of(c.phones.at("Phone_3"))->name(), "Room_7") << "the antechamber: the respawn point of the fight";
    EXPECT_EQ(room_of(c.phones.at("Phone_5"))->name(), "Room_13") << "the exit room: the respawn point of boss level 5";
    // Quiet at the gate, a gauntlet before the exit, and the exit room quiet again.
    for (const char* quiet : {"Room_1", "Room_2", "Room_7", "Room_8", "Room_13"}) {
        EXPECT_FALSE(c.enemies_by_room.contains(quiet)) << quiet;
    }
    EXPECT_LT(c.enemies_by_room.at("Room_3"), c.enemies_by_room.at("Room_4"));
    EXPECT_GE(c.enemies_by_room.at("Room_12"), 5);
}

TEST_F(Level5ContentTest, ThePowerYardIsKeptForArcwrightAndCanBeWalkedThrough) {
    const Room* yard = room("Room_8");
    ASSERT_NE(yard, nullptr);
    EXPECT_FALSE(yard->left_bound_enabled) << "entered from the antechamber";
    EXPECT_FALSE(yard->right_bound_enabled) << "left toward the storm stair";
    const Content c = read();
    EXPECT_FALSE(c.enemies_by_room.contains("Room_8"));
    for (const auto& [name, at] : c.phones) EXPECT_NE(room_of(at), yard) << name;
    // The fight's places: the entrances and walk targets, the wire's poles, the road, the floor.
    const auto* objects = level()->get_node_or_null<engine::Node>("Map/Objects");
    ASSERT_NE(objects, nullptr);
    for (const char* marker : {"trigger_area_left", "trigger_area_right", "player_target_left", "player_target_right",
                               "left_point", "right_point", "road_point", "battery_point", "floor_point",
                               "floor_point_right"}) {
        const auto* at = objects->get_node_or_null<engine::Node2D>(std::string("Arcwright_") + marker);
        ASSERT_NE(at, nullptr) << marker;
        EXPECT_EQ(room_of(at->global_position()), yard) << marker;
    }
}

TEST_F(Level5ContentTest, TargetsAStandingShotMissesComeAfterTheCrouchFireSign) { expect_targets_in_reach(20); }

// The first load of level 5 in a save shows its stage card with the level's name.
class Level5StageCardTest : public LevelFixture {};

TEST_F(Level5StageCardTest, TheFirstLoadShowsTheCardWithTheLevelsName) {
    start();
    SceneManager* scenes = SceneManager::instance();
    scenes->load_level("level5");
    std::string name;
    ASSERT_TRUE(run_until(
        [&] {
            engine::Node* gui = scenes->game.get()->gui_container;
            for (int i = 0; i < gui->get_child_count(); ++i) {
                const auto* card = dynamic_cast<const SceneTransitionScreen*>(gui->get_child(i));
                if (card && card->has_card() && card->bottom_title) name = card->bottom_title->text();
            }
            return !name.empty();
        },
        600));
    EXPECT_EQ(name, "Storm Citadel");
}

}  // namespace
}  // namespace game::testing
