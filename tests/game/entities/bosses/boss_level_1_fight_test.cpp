// The level-1 boss fought to the end through the arena, with the hero's own laser: the three
// stages, the victory and the outro, and the load of level 2.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/game_setup.h"
#include "tests/game/entities/bosses/boss_arena_fixture.h"

namespace game::testing {
namespace {

using Stages = BossLevel1::Stages;

class BossLevel1FightTest : public BossArenaFixture {
protected:
    // The fight from the battle start; with `pause_sec`, the game is paused that long one second
    // into each stage.
    FightRecord fight(double pause_sec) {
        FightRecord record;
        int running = 0;
        Stages seen = boss()->current_stage;
        int stage_frame = 0;
        bool paused_in_stage = false;
        while (!boss()->is_defeated() && running < 60 * 400) {
            if (boss()->current_stage != seen) {
                seen = boss()->current_stage;
                record.frames.push_back(running);
                stage_frame = 0;
                paused_in_stage = false;
            }
            if (pause_sec > 0 && !paused_in_stage && stage_frame == 60) {
                paused_in_stage = true;
                tree->set_paused(true);
                run_seconds(pause_sec);
                tree->set_paused(false);
            }
            fight_frame();
            ++running;
            ++stage_frame;
        }
        record.frames.push_back(running);
        finish_record(record);
        return record;
    }
};


TEST_F(BossLevel1FightTest, TheHerosLaserBeatsTheMachineAndLevelTwoLoads) {
    start();
    engine::ScopedLogCapture log;
    make_hero_sturdy();
    SceneManager::instance()->load_level("level1boss");
    ASSERT_TRUE(run_until([&] { return boss() && boss()->global_position().x < 260; }, 900));
    save_shot("01_entrance");
    wait_for_battle();
    ASSERT_TRUE(boss());
    EXPECT_EQ(boss()->current_stage, Stages::STAGE_1);
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    fight_until([] { return false; }, 200);
    save_shot("02_stage1");
    ASSERT_TRUE(fight_until([&] { return boss()->current_stage == Stages::STAGE_2; }, 60 * 120)) << boss()->current_hp;
    fight_until([] { return false; }, 60 * 7);
    save_shot("03_stage2");
    ASSERT_TRUE(fight_until([&] { return boss()->current_stage == Stages::STAGE_3; }, 60 * 120)) << boss()->current_hp;
    fight_until([] { return false; }, 60 * 9);
    save_shot("04_stage3");
    ASSERT_TRUE(fight_until([&] { return boss()->is_defeated(); }, 60 * 180)) << boss()->current_hp;
    input().action_release("fire");
    run_frames(45);
    save_shot("05_victory");
    run_frames(60 * 5);
    save_shot("06_outro");
    ASSERT_TRUE(confirm_into_level("level2"));
    run_frames(40);
    EXPECT_FALSE(Global::instance()->input_locked()) << "the arena's lock outlived it";
    input().action_press("jump");
    run_frames(2);
    EXPECT_LT(hero()->velocity.y, 0.0f) << "he jumps in level 2";
    input().action_release("jump");
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
}

// Paused for 5 s in each stage, the same fight runs the same: only the time differs.
TEST_F(BossLevel1FightTest, PausingInEachStageChangesNothingButTheTime) {
    expect_pauses_change_nothing(3u, [this] { load_arena(); }, [this](double pause_sec) { return fight(pause_sec); });
}

// Started on its own, as --scene=level1boss starts it (no root until the level loader makes
// one): the intro waits for the music player and the fight starts.
TEST_F(BossLevel1FightTest, StartedOnItsOwnTheArenaRunsItsIntroIntoTheFight) {
    start_game(*tree, false, "level1boss");
    tree->initialize();
    wait_for_battle();
    EXPECT_EQ(boss()->current_stage, Stages::STAGE_1);
    EXPECT_FALSE(Global::instance()->input_locked());
}

}  // namespace
}  // namespace game::testing
