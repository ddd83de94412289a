// The level root: first-visit refill, the level record, the hero's placement, room music and
// the level exit, on the test level loaded through level loading.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/world/environment/level_change_area.h"
#include "game/global/camera_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/storage.h"
#include "tests/game/entities/bosses/arcwright_fighter.h"
#include "tests/game/entities/world/level_fixture.h"
#include "tests/game/entities/world/route_walker.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Section = Storage::SaveSection;

// The test map's level start marker.
const Vec2 START{32, 207};

class LevelFlowTest : public LevelFixture {
protected:
    void SetUp() override { start(); }
    PlayerData& record() { return *Global::instance()->player_data; }
    engine::Dictionary stored_record() {
        return Storage::instance()->load(Section::LEVEL, "test_level").get_if<engine::Dictionary>()
                   ? *Storage::instance()->load(Section::LEVEL, "test_level").get_if<engine::Dictionary>()
                   : engine::Dictionary();
    }
    // Stores a respawn point for the next entry: in the record when no level is loaded, else in
    // the player record that the leaving level writes there.
    void store_respawn(Vec2 at) {
        record().current_scene_start_position = at;
        engine::Dictionary saved;
        saved["level"] = int64_t{1};
        saved["player_position"] = at;
        saved["checkpoint"] = Vec2();
        Storage::instance()->save(Section::LEVEL, "test_level", saved);
    }
};

TEST_F(LevelFlowTest, OnlyTheFirstVisitRefillsHealth) {
    record().current_health = 5;
    load("test_level");
    EXPECT_EQ(record().current_health, record().max_health) << "no record yet: first visit";
    record().current_health = 7;
    load("test_level");
    EXPECT_EQ(record().current_health, 7) << "the record written on leaving makes this a later visit";
}

TEST_F(LevelFlowTest, SpawnPointAndStartTolerance) {
    struct Case {
        const char* what;
        Vec2 stored;
        Vec2 expected_spawn;
        bool from_start;
    };
    const Case cases[] = {
        {"(0, 0) means no respawn point", Vec2(), START, true},
        {"0.5 px from the start counts as the start", START + Vec2(0.5f, 0), START + Vec2(0.5f, 0), true},
        {"exactly 1 px still counts", START + Vec2(0, -1), START + Vec2(0, -1), true},
        {"1.5 px does not", START + Vec2(1.5f, 0), START + Vec2(1.5f, 0), false},
        {"a save phone far away", Vec2(600, 207), Vec2(600, 207), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store_respawn(c.stored);
        load("test_level");
        EXPECT_EQ(level()->spawned_from_start(), c.from_start);
        EXPECT_EQ(record().current_scene_start_position, c.expected_spawn) << "the respawn point follows the spawn";
        EXPECT_EQ(record().current_scene, static_cast<int>(SceneManager::Levels::Test));
        EXPECT_NEAR(hero()->global_position().x, c.expected_spawn.x, 0.01) << "placed there (then falls)";
    }
}

TEST_F(LevelFlowTest, RecordIsWrittenOnLeavingAndRestartWritesTheStart) {
    store_respawn(Vec2(600, 207));
    load("test_level");
    EXPECT_EQ(record().current_scene_start_position, Vec2(600, 207));
    // What the pause menu's Restart does before reloading.
    record().current_scene_start_position = Vec2();
    load("test_level");
    EXPECT_EQ(stored_record().get("player_position", Vec2(1, 1)).as_vec2(Vec2(1, 1)), Vec2())
        << "written with (0, 0) while leaving";
    EXPECT_NEAR(hero()->global_position().x, START.x, 0.01) << "so the level restarted at its start";
    EXPECT_EQ(record().current_scene_start_position, START);
    EXPECT_EQ(stored_record().get("level", 0).as_int(), static_cast<int64_t>(SceneManager::Levels::Test));
}

TEST_F(LevelFlowTest, TestStartLeavesTheRespawnPointAlone) {
    load("test_level");
    record().current_scene_start_position = Vec2(100, 207);
    BaseLevel* current = level();
    current->need_use_test_start_position = true;
    current->place_player();
    EXPECT_NEAR(hero()->global_position().x, current->test_start_point->global_position().x, 0.01);
    EXPECT_EQ(record().current_scene_start_position, Vec2(100, 207));
    EXPECT_FALSE(current->spawned_from_start());
}

TEST_F(LevelFlowTest, RoomMusicSwitchesOnlyWhenTheClipChanges) {
    load("test_level");
    BaseLevel* current = level();
    engine::AudioStreamPlayer* music = SceneManager::instance()->game.get()->music_player;
    ASSERT_TRUE(current->music_played()) << "the game root handed its players over before the level";
    EXPECT_EQ(current->active_music(), "") << "the test level has no music of its own";
    Room* first = room("Room1");
    Room* second = room("Room2");
    Room* third = room("Room3");
    second->room_music = "audio/music/stage_card";
    third->room_music = "audio/music/stage_card";
    current->on_active_room_changed(second);
    EXPECT_EQ(current->active_music(), "audio/music/stage_card");
    ASSERT_TRUE(music->is_playing());
    run_frames(30);
    const double position = music->get_playback_position();
    EXPECT_GT(position, 0.4);
    current->on_active_room_changed(third);
    EXPECT_GE(music->get_playback_position(), position) << "the same clip runs on across rooms";
    current->on_active_room_changed(first);
    EXPECT_EQ(current->active_music(), "");
    EXPECT_FALSE(music->is_playing()) << "back in a room without music: the level's (none) again";
}

TEST_F(LevelFlowTest, ExitReachedTwiceLoadsOnce) {
    load("test_level");
    auto* exit = level()->find_child("LevelExit");
    auto* area = dynamic_cast<LevelChangeArea*>(exit);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->level(), static_cast<int>(SceneManager::Levels::Level1Boss));
    int reached = 0;
    int loads = 0;
    // Owns the connections: the tree's teardown after the test leaves the level again.
    engine::Node listener("Listener");
    EventBus::instance()->on_level_exit_reached.connect(&listener, [&] { ++reached; });
    EventBus::instance()->level_on_level_exit.connect(&listener, [&] { ++loads; });
    area->area_entered.emit(hero()->hurt_box);
    area->area_entered.emit(hero()->camera_change_area);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(hero()->state_machine->current_state, hero()->state_machine->locked_state);
    EXPECT_TRUE(Global::instance()->input_locked());
    ASSERT_TRUE(run_until([&] { return loads > 0 && SceneManager::instance()->current_level == "level1boss"; }, 600));
    run_frames(120);
    EXPECT_EQ(loads, 1) << "one level left, one loaded";
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Every level scene is walked from its start to its exit, holding right and jumping (a full
// jump) wherever the hero stops, changing form and crawling where its route says (RouteWalker);
// in level 5 Arcwright's fighter wins the yard with the water cannon that level 2 gave. On the
// way he enters every room of the level (the test level's way leads down into Room7 and back
// up), and the exit loads the level's boss level.
TEST_F(LevelFlowTest, EveryLevelIsWalkedThroughAllItsRoomsToItsExitWhichLoadsItsBossLevel) {
    const std::pair<const char*, const char*> levels[] = {
        {"level1", "level1boss"}, {"level2", "level2boss"}, {"level3", "level3boss"},
        {"level4", "level4boss"}, {"level5", "level5boss"}, {"test_level", "level1boss"}};
    int reached = 0;
    std::set<std::string> entered;
    engine::Node listener("Listener");
    EventBus::instance()->on_level_exit_reached.connect(&listener, [&] { ++reached; });
    EventBus::instance()->room_on_active_room_changed.connect(&listener, [&](Room* room) {
        if (room) entered.insert(room->name());
    });
    for (const auto& [key, boss] : levels) {
        SCOPED_TRACE(key);
        load(key);
        std::set<std::string> rooms;
        for (const Room* each : level()->room_controller->rooms()) rooms.insert(each->name());
        EXPECT_GE(rooms.size(), 2u);
        ASSERT_TRUE(CameraManager::instance()->current_room.get()) << "the start room has the view";
        entered = {CameraManager::instance()->current_room.get()->name()};
        const int before = reached;
        RouteWalker walk;
        ArcwrightFighter fighter;
        EXPECT_TRUE(run_until(
            [&] {
                Player* player = hero();
                if (!player) return reached > before;
                const auto* yard = level()->get_node_or_null<ArcwrightRoom>("Map/Objects/ArcwrightYard");
                if (!yard || !fighter.step(input(), *player, *yard)) walk.step(input(), *player);
                return reached > before;
            },
            // Level 5's walk holds Arcwright's fight.
            60 * 360));
        RouteWalker::release(input());
        // Level 2's secret room lies behind a wall that only a bomb opens, off the way.
        if (std::string(key) == "level2") rooms.erase("Room_16");
        EXPECT_EQ(entered, rooms) << "rooms entered on the way";
        const std::string boss_scene = SceneManager::instance()->scene_of(boss).value_or("");
        EXPECT_TRUE(run_until(
            [&] { return hero() && hero()->get_parent()->scene_file_path() == boss_scene && !SceneManager::instance()->is_loading; },
            900));
    }
}

}  // namespace
}  // namespace game::testing
