// Level 3's content against its budget: the enemies by kind (the three wheel throwers of the
// three-wheels achievement among them), the phones, safes, capsules and their parts, fires,
// coins and health packs, the world objects of the road and the two encounters; the rules that
// place them (enemies in their room's rebuilt container, pickups and phones outside every
// container, no enemy in a room with a phone, a phone by the exit); the low targets after the
// crouch-and-fire sign; bats under a ceiling.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/physics/physics_world_2d.h"
#include "game/entities/world/environment/level_change_area.h"
#include "game/global/storage.h"
#include "tests/game/entities/world/level_content.h"
#include "tests/game/entities/world/level_fixture.h"
#include "tests/game/entities/world/level_targets.h"

namespace game::testing {
namespace {

using PickupType = Pickable::PickupType;

class Level3ContentTest : public LevelFixture {
protected:
    void SetUp() override {
        start();
        load("level3");
    }
};

TEST_F(Level3ContentTest, TheLevelHoldsItsBudgetOfEnemiesPhonesSafesCapsulesFiresCoinsAndPacks) {
    const LevelContent c = read_level_content(*level());
    const std::map<std::string, int> enemies = {
        {"entities/enemy/bat/bat", 2},
        {"entities/enemy/crow/crow", 5},
        {"entities/enemy/crudgeon_pistol/crudgeon_pistol", 3},
        {"entities/enemy/crudgeon_resine/crudgeon_resine", 2},
        {"entities/enemy/grobb_bomber/grobb_bomber", 2},
        {"entities/enemy/grobb_scooter/grobb_scooter", 5},
        {"entities/enemy/grobb_with_pistol/grobb_with_pistol", 4},
        {"entities/enemy/knife_duck/knife_duck", 1},
        {"entities/enemy/snarvel_jackhammer/snarvel_jack_hammer", 1},
        {"entities/enemy/snarvel_shooter/snarvel_shooter", 1},
        {"entities/enemy/snarvel_shovel/snarvel_with_shovel", 1},
        {"entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper", 3},
        {"entities/enemy/snarvel_wheel/snarvel_wheel", 3},
        {"entities/enemy/turtle/turtle", 3},
    };
    expect_budget(c, {enemies, "36 enemies of fourteen kinds", 0, 5, 4, 25, 50, 20, 3, 1});

    EXPECT_EQ(c.capsule_parts, (std::set<int>{9, 19, 20, 21, 22}))
        << "the three sprint parts, the last missile part and the first steel-wheel part";

    const std::map<std::string, int> objects = {
        {"entities/world/enviroment/fire/fire", 2},
        {"entities/destructible/streetlight/streetlight", 11},
        {"entities/destructible/hydrant/hydrant", 1},
        {"entities/world/enviroment/falling_platform", 2},
        {"entities/dead_zone/dead_zone", 2},
        {"entities/npc/tibbet", 1},
        {"entities/npc/helicopter", 1},
    };
    for (const auto& [scene, count] : objects) EXPECT_EQ(c.other_count(scene), count) << scene;

    expect_phones_apart_from_enemies_and_one_by_the_exit(*level(), c);
}

TEST_F(Level3ContentTest, ThirteenRoomsTheWheelThrowersInThreeOfThemTheStageCardAndAnExitToTheBossLevel) {
    std::set<std::string> names;
    for (const Room* each : level()->room_controller->rooms()) names.insert(each->name());
    std::set<std::string> expected;
    for (int i = 1; i <= 13; ++i) expected.insert("Room_" + std::to_string(i));
    EXPECT_EQ(names, expected);

    // One thrower a room, so that a clean run meets all three wheels in one stay.
    std::set<std::string> thrower_rooms;
    const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
        if (node.scene_file_path() == "entities/enemy/snarvel_wheel/snarvel_wheel") {
            if (const Room* room = container_room(node)) thrower_rooms.insert(room->name());
            return;
        }
        for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
    };
    visit(*level());
    EXPECT_EQ(thrower_rooms.size(), 3u);

    const auto* exit = dynamic_cast<const LevelChangeArea*>(level()->find_child("LevelExit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->level(), static_cast<int>(SceneManager::Levels::Level3Boss));
    // The first load in this save showed the stage card and stored that it did.
    EXPECT_TRUE(Storage::instance()->load(Storage::SaveSection::LEVEL, "scene_transition_level_3", false).as_bool());
    EXPECT_EQ(level()->level_music_intro, "audio/music/level3_intro");
    EXPECT_EQ(level()->level_music, "audio/music/level3_loop");
}

// Every breakable and every enemy on the ground, with the floor the hero shoots it from
// (level_targets.h): the sign on the on-ramp reminds him to fire crouched at the low ones.
TEST_F(Level3ContentTest, TargetsAStandingShotMissesComeAfterTheCrouchFireSign) {
    const LaserTargets reach = laser_targets(*level(), *hero());
    ASSERT_GE(reach.targets.size(), 40u) << "the breakables and the ground enemies";
    expect_targets_reached(reach);
}

// A bat finds its ceiling with a ray 8 px up: one under open sky would never hang.
TEST_F(Level3ContentTest, BatsHangUnderACeiling) {
    engine::PhysicsWorld2D* world = engine::PhysicsWorld2D::of(hero()->get_tree());
    ASSERT_NE(world, nullptr);
    int bats = 0;
    const std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
        if (node.scene_file_path() == "entities/enemy/bat/bat") {
            ++bats;
            const engine::Vec2 at = dynamic_cast<const engine::Node2D&>(node).global_position();
            engine::PhysicsWorld2D::RayQuery up;
            up.from = at;
            up.to = at + engine::Vec2(0, -8);
            up.collision_mask = 1;
            EXPECT_TRUE(world->intersect_ray(up).has_value()) << node.name() << " has no ceiling above it";
            return;
        }
        for (int i = 0; i < node.get_child_count(); ++i) visit(*node.get_child(i));
    };
    visit(*level());
    EXPECT_EQ(bats, 2);
}

}  // namespace
}  // namespace game::testing
