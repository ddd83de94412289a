// Level 5's content against its budget: the enemies by kind, the phones, safes, capsules (the
// last flight part and the three energy-gun parts), fires, coins and health packs; the rules
// every level keeps (containers, no enemy beside a phone, targets in reach); and what this level
// must hold for what follows it: the phone before the power yard and the one in the exit room,
// and the power yard itself, which holds only Arcwright's fight: its markers, its yard built
// around them, its own music, open on both sides.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/ui/label.h"
#include "engine/physics/area_2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/world/environment/level_change_area.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/storage.h"
#include "tests/game/entities/world/level_content.h"
#include "tests/game/entities/world/level_fixture.h"
#include "tests/game/entities/world/level_targets.h"

namespace game::testing {
namespace {

using PickupType = Pickable::PickupType;

class Level5ContentTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        load("level5");
    }
    const Room* room_of(engine::Vec2 at) const { return level()->room_controller->find_room_at_position(at); }
    // The enemies each room's container holds, by room.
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
};

TEST_F(Level5ContentTest, TheLevelHoldsItsBudgetOfEnemiesPhonesSafesCapsulesFiresCoinsAndPacks) {
    const LevelContent c = read_level_content(*level());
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
    expect_budget(c, {enemies, "31 enemies of twelve kinds", 0, 5, 4, 25, 50, 20, 4, 2});

    EXPECT_EQ(c.capsule_parts, (std::set<int>{18, 25, 26, 27})) << "the last flight part and the three energy-gun parts";

    const std::map<std::string, int> objects = {
        {"entities/world/enviroment/fire/fire", 2},
        {"entities/enemy/electric_trap/electric_trap", 7},
        {"entities/enemy/saw/saw", 2},
        {"entities/enemy/thorns/thorns", 2},
        {"entities/world/enviroment/falling_platform", 5},
        {"entities/dead_zone/dead_zone", 2},
    };
    for (const auto& [scene, count] : objects) EXPECT_EQ(c.other_count(scene), count) << scene;
    expect_phones_apart_from_enemies_and_one_by_the_exit(*level(), c);
}

TEST_F(Level5ContentTest, ThePhonesBeforeThePowerYardAndInTheExitRoomTheRisingFightsAndTheExit) {
    const LevelContent c = read_level_content(*level());
    ASSERT_EQ(level()->room_controller->rooms().size(), 13u);
    const std::map<std::string, int> enemies = enemies_by_room();
    ASSERT_TRUE(c.phones.contains("Phone_3") && c.phones.contains("Phone_5"));
    EXPECT_EQ(room_of(c.phones.at("Phone_3"))->name(), "Room_7") << "the antechamber: the respawn point of the fight";
    EXPECT_EQ(room_of(c.phones.at("Phone_5"))->name(), "Room_13") << "the exit room: the respawn point of boss level 5";
    // Quiet at the gate, a gauntlet before the exit, and the exit room quiet again.
    for (const char* quiet : {"Room_1", "Room_2", "Room_7", "Room_8", "Room_13"}) {
        EXPECT_FALSE(enemies.contains(quiet)) << quiet;
    }
    ASSERT_TRUE(enemies.contains("Room_3") && enemies.contains("Room_4") && enemies.contains("Room_12"));
    EXPECT_LT(enemies.at("Room_3"), enemies.at("Room_4"));
    EXPECT_GE(enemies.at("Room_12"), 5);

    const auto* exit = dynamic_cast<const LevelChangeArea*>(level()->find_child("LevelExit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->level(), static_cast<int>(SceneManager::Levels::Level5Boss));
    EXPECT_EQ(room_of(exit->global_position())->name(), "Room_13");
    EXPECT_EQ(level()->level_music_intro, "audio/music/level5_intro");
    EXPECT_EQ(level()->level_music, "audio/music/level5_loop");
}

TEST_F(Level5ContentTest, ThePowerYardHoldsArcwrightsFightAndCanBeWalkedThrough) {
    const Room* yard = room("Room_8");
    ASSERT_NE(yard, nullptr);
    EXPECT_FALSE(yard->left_bound_enabled) << "entered from the antechamber";
    EXPECT_FALSE(yard->right_bound_enabled) << "left toward the storm stair";
    const LevelContent c = read_level_content(*level());
    EXPECT_FALSE(enemies_by_room().contains("Room_8"));
    for (const auto& [name, at] : c.phones) EXPECT_NE(room_of(at), yard) << name;
    // The fight's places: the entrances and walk targets, the wire's poles, the road, the floor.
    const auto* objects = level()->get_node_or_null<engine::Node>("Map/Objects");
    ASSERT_NE(objects, nullptr);
    for (const char* marker : {"trigger_area_left", "trigger_area_right", "player_target_left", "player_target_right",
                               "left_point", "right_point", "road_point", "floor_point", "floor_point_right",
                               "transformer_left", "transformer_right"}) {
        const auto* at = objects->get_node_or_null<engine::Node2D>(std::string("Arcwright_") + marker);
        ASSERT_NE(at, nullptr) << marker;
        EXPECT_EQ(room_of(at->global_position()), yard) << marker;
    }
    const auto* left_pole = objects->get_node_or_null<engine::Node2D>("Arcwright_left_point");
    const auto* right_pole = objects->get_node_or_null<engine::Node2D>("Arcwright_right_point");
    EXPECT_EQ(left_pole->global_position().y, right_pole->global_position().y) << "the wire hangs level";
    EXPECT_EQ(yard->room_music, "audio/music/arcwright_battle");
    // The yard built around the markers, every part linked.
    const auto* built = objects->get_node_or_null<ArcwrightRoom>("ArcwrightYard");
    ASSERT_NE(built, nullptr);
    const ArcwrightRoomController* controller = built->controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->room, yard);
    EXPECT_NE(controller->boss, nullptr);
    EXPECT_TRUE(controller->trigger_area_left && controller->trigger_area_right);
    EXPECT_TRUE(controller->transformator_left && controller->transformator_right);
    EXPECT_TRUE(controller->left_cable_spark && controller->right_cable_spark && controller->top_wire_spark &&
                controller->bottom_wire_spark && controller->electrified_zone);
    // The entrances lie past the push of a hand-over, so the glide is over before the fight takes
    // the hero.
    for (const engine::Area2D* trigger : {controller->trigger_area_left, controller->trigger_area_right}) {
        const float from_edge = std::abs(trigger->global_position().x - yard->global_position().x);
        EXPECT_LT(from_edge, yard->size().x / 2 - 24) << trigger->name();
    }
}

// Every breakable and every enemy on the ground, with the floor the hero shoots it from
// (level_targets.h): the sign at the storm gate reminds him to fire crouched at the low ones.
TEST_F(Level5ContentTest, TargetsAStandingShotMissesComeAfterTheCrouchFireSign) {
    const LaserTargets reach = laser_targets(*level(), *hero());
    ASSERT_GE(reach.targets.size(), 20u) << "the breakables and the ground enemies";
    expect_targets_reached(reach);
}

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
    ASSERT_TRUE(run_until([&] { return !scenes->is_loading; }, 900));
    EXPECT_TRUE(Storage::instance()->load(Storage::SaveSection::LEVEL, "scene_transition_level_5", false).as_bool())
        << "shown once per save";
}

}  // namespace
}  // namespace game::testing
