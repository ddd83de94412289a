// The level-3 chase arena's own rules: the road's floor segments wrap with no gap, the intro's
// timeline (the road starts a second after the truck lands, before the start room goes), the
// road speed the truck's enrages set, the drift that carries the hero and never through the
// wall, the one helicopter call of a load, and the shield from the truck's death on.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/parallax_layer.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/bosses/level_3/boss_level_3_bomb.h"
#include "game/entities/bosses/level_3/helicopter_rescue.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_3_boss.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/global/achievement_manager.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/spawn_helper.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"

namespace game::testing {
namespace {

// The floor segments' x, left to right.
std::vector<float> segment_xs(const engine::Node& parent) {
    std::vector<float> xs;
    for (engine::Node* child : parent.get_children()) xs.push_back(static_cast<engine::Node2D*>(child)->position().x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Segments that start side by side keep touching at every step, at the start speed and the
// enraged one, and always cover the arena's view (0 to 256); a long step that wraps several at
// once lines them up one after another.
TEST(Level3BossRoadTest, FloorSegmentsWrapRoundWithNoGap) {
    struct Case {
        int segments;
        double speed;
        double step_sec;
    };
    const Case cases[] = {{2, 28.0, 1.0 / 60}, {2, 33.6, 1.0 / 60}, {3, 28.0, 1.0 / 60}, {3, 33.6, 1.0 / 60},
                          {3, 28.0 * 60, 1.0 / 3}, {2, 33.6 * 30, 1.0 / 2}};
    constexpr double WIDTH = 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.segments << " segments at " << c.speed << " px/s, steps of " << c.step_sec);
        engine::Node2D parent;
        for (int i = 0; i < c.segments; ++i) parent.create_child<engine::Node2D>()->set_position({static_cast<float>(i * WIDTH), 0});
        int wraps = 0;
        float last_left = 0;
        for (int step = 0; step < 2000; ++step) {
            Level3Boss::scroll_segments(parent, c.speed * c.step_sec, WIDTH);
            const std::vector<float> xs = segment_xs(parent);
            if (xs.front() > last_left + 1) ++wraps;
            last_left = xs.front();
            for (size_t i = 1; i < xs.size(); ++i) ASSERT_NEAR(xs[i] - xs[i - 1], WIDTH, 0.01) << "step " << step;
            ASSERT_GE(xs.front(), -WIDTH - 0.01) << "step " << step;
            ASSERT_LE(xs.front(), 0.01) << "a gap at the left of the view, step " << step;
            ASSERT_GE(xs.back() + WIDTH, WIDTH - 0.01) << "a gap at the right of the view, step " << step;
        }
        EXPECT_GT(wraps, 0) << "the road went round";
    }
}

class Level3BossArenaTest : public BossFightFixture {
protected:
    static constexpr const char* STUB_HELICOPTER = "tests/level3/stub_helicopter";

    Level3Boss* arena() const { return hero() ? dynamic_cast<Level3Boss*>(hero()->get_parent()) : nullptr; }
    BossLevel3* truck() const { return arena() ? arena()->level_boss() : nullptr; }
    engine::Node2D* fight_target() const override { return truck(); }

    void SetUp() override {
        start();
        engine::SceneRegistry::instance().register_scene(STUB_HELICOPTER, [this] {
            ++helicopters_made;
            return std::make_unique<engine::Node2D>("StubHelicopter");
        });
    }
    // Loads the arena with a hero of 20 health and runs until the fight is on; the stub
    // helicopter stands in for the rescue.
    void load_arena(int health = 20) {
        make_hero_sturdy(health);
        engine::WeakRef<Level3Boss> previous(arena());
        SceneManager::instance()->load_level(Level3Boss::MAP_KEY);
        ASSERT_TRUE(run_until([&] { return arena() && arena() != previous.get(); }, 60 * 10));
        arena()->helicopter_rescue_scene = STUB_HELICOPTER;
        ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 60 * 20));
    }
    // A hit of `amount` through the hero's own damage entry, his invulnerable time over.
    void hit_hero(int amount) {
        hero()->is_unvulnerable = false;
        hero()->take_damage(amount, {1, 0}, 0, BossLevel3::SOURCE);
        run_frames(1);
    }
    int helicopters_made = 0;
};

// The intro as it runs: the drive to the arena's middle, the truck's landing at its spawn point
// and, 1.0 s later, the road, while the letterbox is still up, input still locked and the start
// room still there; then the start room goes and the hero is shut in and free.
TEST_F(Level3BossArenaTest, TheRoadStartsASecondAfterTheLandingBeforeTheStartRoomGoes) {
    make_hero_sturdy(20);
    SceneManager::instance()->load_level(Level3Boss::MAP_KEY);
    ASSERT_TRUE(run_until([&] { return truck() && truck()->visible(); }, 60 * 20));
    EXPECT_NEAR(hero()->global_position().x, 384.0f, 0.5f) << "driven to the arena's middle";
    EXPECT_EQ(hero()->z_index(), Player::Z_INDEX_BOSS_BATTLE);
    EXPECT_EQ(truck()->z_index(), Level3Boss::BOSS_Z_INDEX);
    EXPECT_FLOAT_EQ(static_cast<float>(truck()->arena_left_x), 296.0f);
    const float spawn_x = 296.0f;
    ASSERT_TRUE(run_until([&] { return truck()->position().x == spawn_x; }, 60 * 3)) << "the truck lands";
    int frames = 0;
    bool letterbox_up = false;
    while (!arena()->scroll_running() && frames < 120) {
        letterbox_up = hero()->is_in_cutscene;
        EXPECT_TRUE(Global::instance()->input_locked()) << "frame " << frames;
        run_frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2) << "1.0 s after the landing";
    EXPECT_TRUE(letterbox_up) << "the road starts under the letterbox (which begins to close with it)";
    EXPECT_DOUBLE_EQ(arena()->drift_speed(), 28.0);
    // The letterbox closes for 0.3 s with the road running, input locked, the start room there.
    const float driven_x = hero()->global_position().x;
    ASSERT_TRUE(arena()->start_room) << "the start room is still there";
    EXPECT_TRUE(arena()->arena_room->left_bound->disabled());
    run_frames(15);
    EXPECT_TRUE(Global::instance()->input_locked());
    ASSERT_TRUE(arena()->start_room);
    EXPECT_FALSE(arena()->battle_running());
    EXPECT_NEAR(driven_x - hero()->global_position().x, 28.0f * 15 / 60, 0.05f) << "the road carries him back";
    ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 60));
    run_frames(2);
    EXPECT_FALSE(arena()->start_room);
    EXPECT_FALSE(arena()->room_controller->find_child(Level3Boss::START_ROOM, false)) << "freed";
    EXPECT_EQ(arena()->room_controller->anchor(), arena()->arena_room);
    EXPECT_FALSE(arena()->arena_room->left_bound->disabled());
    EXPECT_FALSE(arena()->arena_room->right_bound->disabled());
    EXPECT_FALSE(Global::instance()->input_locked());
    EXPECT_FALSE(hero()->is_in_cutscene);
    EXPECT_TRUE(truck()->active);
}

// A hero who stands still rides back with the road: he, the floor segments and the skyline
// move alike; each enrage raises the road speed once by its factor (a hit across both
// thresholds by both); the road stops when the truck has died.
TEST_F(Level3BossArenaTest, TheRoadCarriesHeroFloorAndSkylineAtTheTrucksSpeed) {
    load_arena();
    engine::Node2D* segments = arena()->scroll_rooms;
    ASSERT_TRUE(segments);
    ASSERT_EQ(segments->get_child_count(), 3);
    ASSERT_TRUE(arena()->background_parallax);
    EXPECT_FLOAT_EQ(arena()->background_parallax->motion_mirroring.x, 256.0f);
    struct Stage {
        const char* name;
        int hit;
        double speed;
        double multiplier;
    };
    const Stage stages[] = {{"start", 0, 28.0, 1.0}, {"at 75 %", 25, 30.8, 1.1}, {"phase 2", 25, 33.6, 1.2}};
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        if (stage.hit > 0) {
            truck()->take_damage(stage.hit, {1, 0});
            ASSERT_TRUE(run_until([&] { return !truck()->is_transitioning_phase_2; }, 120));
        }
        EXPECT_NEAR(arena()->drift_speed(), stage.speed, 1e-4);
        EXPECT_NEAR(arena()->enrage_multiplier(), stage.multiplier, 1e-6);
        hero()->set_global_position({420, hero()->global_position().y});
        run_frames(1);
        const float hero_x = hero()->global_position().x;
        const float segment_x = static_cast<engine::Node2D*>(segments->get_child(0))->position().x;
        const float sky = arena()->background_parallax->motion_offset.x;
        run_frames(30);
        const double expected = stage.speed * 0.5;
        EXPECT_NEAR(hero_x - hero()->global_position().x, expected, 0.05);
        float moved = segment_x - static_cast<engine::Node2D*>(segments->get_child(0))->position().x;
        if (moved < 0) moved += 256 * 3;
        EXPECT_NEAR(moved, expected, 0.05);
        float sky_moved = sky - arena()->background_parallax->motion_offset.x;
        if (sky_moved < 0) sky_moved += 256;
        EXPECT_NEAR(sky_moved, expected, 0.05);
        EXPECT_GE(arena()->background_parallax->motion_offset.x, 0.0f);
        EXPECT_LT(arena()->background_parallax->motion_offset.x, 256.0f);
    }
    // One hit across both thresholds on a fresh fight raises the speed by both, once each.
    load_arena();
    truck()->take_damage(50, {1, 0});
    ASSERT_TRUE(run_until([&] { return !truck()->is_transitioning_phase_2; }, 120));
    EXPECT_NEAR(arena()->drift_speed(), 33.6, 1e-4);
    truck()->take_damage(50, {1, 0});
    ASSERT_TRUE(truck()->is_dead);
    bool dead = false;
    truck()->boss_dead.connect([&dead] { dead = true; });
    ASSERT_TRUE(run_until([&] { return dead; }, 60 * 10));
    EXPECT_EQ(arena()->drift_speed(), 0.0);
    EXPECT_FALSE(arena()->scroll_running());
    const float hero_x = hero()->global_position().x;
    run_frames(30);
    EXPECT_FLOAT_EQ(hero()->global_position().x, hero_x) << "the road has stopped";
}

// The road moves the hero by position, not by his body's motion: left to stand still, behind
// the truck or against the wall, he is never carried into the arena's left wall, stays on the
// road inside the room, and can walk out in front of the truck again.
TEST_F(Level3BossArenaTest, TheRoadNeverCarriesTheHeroThroughTheLeftWall) {
    load_arena();
    const float wall_inner = 256.0f;
    struct Start {
        const char* name;
        float x;
    };
    const Start starts[] = {{"in front of the truck", 360}, {"behind the truck", 270}, {"against the wall", 262}};
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        hero()->is_take_damage = false;
        hero()->set_global_position({start.x, 176});
        float least = start.x;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            run_frames(1);
            least = std::min(least, hero()->global_position().x);
        }
        EXPECT_GE(least - Player::MEKK_BODY_SIZE.x / 2, wall_inner - 0.01f) << "his body went into the wall";
        EXPECT_TRUE(arena()->arena_room->contains_world_point(hero()->global_position()));
        // Walking right takes him out in front of the truck.
        input().action_press("right");
        EXPECT_TRUE(run_until([&] { return hero()->global_position().x > truck()->global_position().x + 40; }, 60 * 5))
            << "stranded behind the truck";
        input().action_release("right");
    }
}

// The rescue is called at most once per load, by the first hit of the fight that leaves the
// hero alive at half health or less, at the end of that frame; hits behind the letterbox or
// after the truck began to die never call it; a later load calls afresh.
TEST_F(Level3BossArenaTest, TheHelicopterComesOnceForTheFirstHitThatLeavesHalfHealthOrLess) {
    struct Case {
        const char* name;
        std::vector<int> hits;
        bool called;
    };
    const Case cases[] = {
        {"leaving 11", {9}, false},     {"leaving 10", {10}, true},      {"leaving 1", {19}, true},
        {"leaving 0", {20}, false},     {"11, then 10", {9, 1}, true},   {"10, then 5", {10, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_arena();
        helicopters_made = 0;
        for (int hit : c.hits) hit_hero(hit);
        run_frames(2);
        EXPECT_EQ(arena()->helicopter_called(), c.called);
        EXPECT_EQ(helicopters_made, c.called ? 1 : 0);
        EXPECT_EQ(arena()->helicopter() != nullptr, c.called);
        if (c.called) {
            EXPECT_EQ(arena()->helicopter()->get_parent(), arena());
        }
    }
}

TEST_F(Level3BossArenaTest, HitsUnderTheBarsOrFromADyingTruckCallNoHelicopter) {
    make_hero_sturdy(20);
    SceneManager::instance()->load_level(Level3Boss::MAP_KEY);
    ASSERT_TRUE(run_until([&] { return arena() && arena()->level_boss(); }, 60 * 20));
    arena()->helicopter_rescue_scene = STUB_HELICOPTER;
    ASSERT_TRUE(run_until([&] { return hero()->is_in_cutscene; }, 60 * 20));
    hit_hero(10);
    EXPECT_EQ(Global::instance()->player_data->current_health, 20) << "the letterbox shields him";
    EXPECT_FALSE(arena()->helicopter_called());
    ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 60 * 10));
    truck()->take_damage(50, {1, 0});
    ASSERT_TRUE(run_until([&] { return !truck()->is_transitioning_phase_2; }, 120));
    truck()->take_damage(50, {1, 0});
    ASSERT_TRUE(truck()->is_dead);
    hit_hero(10);
    run_frames(2);
    EXPECT_FALSE(arena()->helicopter_called());
    EXPECT_EQ(helicopters_made, 0);
}

// A hero who came from level 3 and is killed in the chase goes back there (the arena never
// records itself as his level), calls no helicopter on the way and leaves no warning behind.
TEST_F(Level3BossArenaTest, AHeroKilledInTheChaseGoesBackToLevelThree) {
    engine::ScopedLogCapture log;
    Global::instance()->player_data->current_scene = static_cast<int>(SceneManager::Levels::Level3);
    load_arena();
    hit_hero(20);
    EXPECT_TRUE(hero()->is_dead);
    ASSERT_TRUE(run_until([&] { return SceneManager::instance()->current_level == "level3"; }, 60 * 20));
    EXPECT_EQ(helicopters_made, 0);
    ASSERT_TRUE(run_until([&] { return !SceneManager::instance()->is_loading && hero() && hero()->is_on_floor(); }, 60 * 20));
    EXPECT_FALSE(Global::instance()->input_locked());
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
}

// Without a helicopter scene the call is used up all the same: nothing comes for that hit nor
// for a later one once the scene is there; the next load of the level calls afresh.
TEST_F(Level3BossArenaTest, AnUnlinkedHelicopterUsesUpTheCallAndTheNextLoadCallsAfresh) {
    load_arena();
    arena()->helicopter_rescue_scene.clear();
    hit_hero(10);
    run_frames(2);
    EXPECT_TRUE(arena()->helicopter_called());
    EXPECT_FALSE(arena()->helicopter());
    arena()->helicopter_rescue_scene = STUB_HELICOPTER;
    hit_hero(5);
    run_frames(2);
    EXPECT_EQ(helicopters_made, 0);
    load_arena();
    EXPECT_FALSE(arena()->helicopter_called());
    hit_hero(10);
    run_frames(2);
    EXPECT_EQ(helicopters_made, 1);
}

// The real rescue: the call makes the arena's helicopter and starts its visit; the truck's
// death while it hovers sends it away with its medkit, and the victory without a health pack
// after the helicopter came counts for the achievement.
TEST_F(Level3BossArenaTest, TheCalledHelicopterFliesInAndTheTrucksDeathSendsItAway) {
    load_arena();
    arena()->helicopter_rescue_scene = HelicopterRescue::SCENE_PATH;
    hit_hero(10);
    // The truck's blows cost him nothing more while the helicopter comes.
    hero()->is_take_damage = false;
    run_frames(1);
    auto* rescue = dynamic_cast<HelicopterRescue*>(arena()->helicopter());
    ASSERT_TRUE(rescue);
    EXPECT_TRUE(rescue->is_active());
    ASSERT_TRUE(run_until([&] { return rescue->is_hovering(); }, 60 * 15));
    save_shot("level3_arena_helicopter");
    truck()->take_damage(50, {1, 0});
    ASSERT_TRUE(run_until([&] { return !truck()->is_transitioning_phase_2; }, 120));
    truck()->take_damage(50, {1, 0});
    bool dead = false;
    truck()->boss_dead.connect([&dead] { dead = true; });
    ASSERT_TRUE(run_until([&] { return dead; }, 60 * 10));
    engine::WeakRef<HelicopterRescue> leaving(rescue);
    if (leaving.get()) {
        EXPECT_TRUE(leaving->is_dismissed());
        EXPECT_FALSE(leaving->is_medkit_released());
    }
    EXPECT_TRUE(AchievementManager::instance()->is_unlocked("no_medkit_boss"));
}

// From the killing hit on, the truck's leftover bombs cannot cost the hero his victory: a weak
// hero whom a bomb catches during the truck's coast to a stop keeps his health, poses and
// goes on to level 4.
TEST_F(Level3BossArenaTest, LeftoverBombsDoNotHurtTheHeroOnceTheTruckIsDying) {
    load_arena(4);
    truck()->take_damage(50, {1, 0});
    ASSERT_TRUE(run_until([&] { return !truck()->is_transitioning_phase_2; }, 120));
    truck()->take_damage(50, {1, 0});
    ASSERT_TRUE(truck()->is_dead);
    EXPECT_TRUE(arena()->victory_started());
    auto made = engine::SceneRegistry::instance().instantiate(BossLevel3Bomb::SCENE_PATH);
    auto* bomb = dynamic_cast<BossLevel3Bomb*>(made.get());
    ASSERT_TRUE(bomb);
    bomb->explosion_damage = 10;
    bomb->damage = 10;
    SpawnHelper::get_container()->add_child_node(std::move(made));
    bomb->set_global_position(hero()->global_position() + engine::Vec2(0, -8));
    run_frames(2);
    if (!bomb->is_exploded()) bomb->explode();
    run_frames(60);
    EXPECT_FALSE(hero()->is_dead);
    EXPECT_EQ(Global::instance()->player_data->current_health, 4);
    EXPECT_TRUE(confirm_until([&] { return SceneManager::instance()->current_level == "level4"; }, 60 * 60));
}

}  // namespace
}  // namespace game::testing
