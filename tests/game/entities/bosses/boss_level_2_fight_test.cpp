// The level-2 boss fought to the end through its arena with the hero's own weapons: the leap-in,
// both phases and the rage, the knockout, the victory (shielded from leftover blasts), the
// outro and the load of level 3 with its stage card and without the knockout snore.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/bosses/level_2/boss_level_2.h"
#include "game/entities/bosses/level_2/boss_level_2_bomb.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/world/levels/level_2_boss.h"
#include "game/entities/world/rooms/room.h"
#include "game/game_setup.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"

namespace game::testing {
namespace {

class BossLevel2FightTest : public BossFightFixture {
protected:
    Level2Boss* arena() const { return hero() ? dynamic_cast<Level2Boss*>(hero()->get_parent()) : nullptr; }
    BossLevel2* boss() const { return arena() ? arena()->level_boss() : nullptr; }
    engine::Node2D* fight_target() const override { return boss(); }

    void load_arena() {
        SceneManager::instance()->load_level(Level2Boss::MAP_KEY);
        ASSERT_TRUE(run_until([&] { return arena() && arena()->battle_running(); }, 60 * 20));
    }
    // The fight from the battle start; with `pause_sec`, paused that long one second into each
    // phase.
    FightRecord fight(double pause_sec) {
        FightRecord record;
        int running = 0;
        int phase = 1;
        int phase_frame = 0;
        bool paused_in_phase = false;
        bool raging = false;
        while (!boss()->is_dead && running < 60 * 400) {
            if (boss()->is_transitioning_phase_2 != raging) {
                raging = boss()->is_transitioning_phase_2;
                if (raging) record.frames.push_back(running);
            }
            if (boss()->is_phase_2 && phase == 1) {
                phase = 2;
                record.frames.push_back(running);
                phase_frame = 0;
                paused_in_phase = false;
            }
            if (pause_sec > 0 && !paused_in_phase && phase_frame == 60) {
                paused_in_phase = true;
                const engine::Vec2 boss_at = boss()->position();
                tree->set_paused(true);
                run_seconds(pause_sec);
                tree->set_paused(false);
                EXPECT_EQ(boss()->position(), boss_at) << "nothing moves while paused";
            }
            fight_frame();
            ++running;
            ++phase_frame;
        }
        record.frames.push_back(running);
        finish_record(record);
        return record;
    }
};

TEST_F(BossLevel2FightTest, TheHerosWeaponsBeatTheBruteAndLevelThreeLoads) {
    start();
    engine::ScopedLogCapture log;
    make_hero_sturdy();
    Storage::get().save(Storage::SaveSection::LEVEL, SceneTransitionScreen::card_flag_key(static_cast<int>(SceneManager::Levels::Level3)),
                        true);
    SceneManager::instance()->load_level(Level2Boss::MAP_KEY);
    ASSERT_TRUE(run_until([&] { return boss() && boss()->visible(); }, 60 * 10));
    run_frames(45);
    save_shot("01_entrance");
    EXPECT_TRUE(boss()->invulnerable) << "no hits during the leap-in";
    ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 60 * 10));
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    EXPECT_FALSE(arena()->room->left_bound->disabled());
    EXPECT_FLOAT_EQ(boss()->position().y, 192.0f);
    EXPECT_FLOAT_EQ(boss()->arena_left_x, 24.0f);
    EXPECT_FLOAT_EQ(boss()->arena_right_x, 232.0f);
    fight_until([] { return false; }, 200);
    save_shot("02_phase1");
    ASSERT_TRUE(fight_until([&] { return boss()->is_transitioning_phase_2; }, 60 * 120)) << boss()->current_hp;
    fight_until([] { return false; }, 40);
    save_shot("03_rage");
    ASSERT_TRUE(fight_until([&] { return boss()->is_phase_2; }, 60 * 10));
    fight_until([] { return false; }, 150);
    save_shot("04_phase2");
    ASSERT_TRUE(fight_until([&] { return boss()->is_dead; }, 60 * 120)) << boss()->current_hp;
    input().action_release("fire");
    ASSERT_TRUE(run_until([&] { return boss()->activity() == "Knockout"; }, 120));
    run_frames(10);
    save_shot("05_knockout");
    EXPECT_TRUE(arena()->victory_started());
    run_frames(60);
    save_shot("06_victory");
    ASSERT_TRUE(boss()->knockout_loop_wanted() || boss()->knockout_start_player()->is_playing());
    engine::AudioStreamPlayer* loop = boss()->knockout_loop_player();
    bool snore_stopped_before_level_3 = false;
    ASSERT_TRUE(confirm_until(
        [&] {
            if (boss() && !boss()->knockout_loop_wanted() && !loop->is_playing()) snore_stopped_before_level_3 = true;
            return SceneManager::instance()->current_level == "level3";
        },
        60 * 120));
    EXPECT_TRUE(snore_stopped_before_level_3);
    EXPECT_EQ(Storage::get().load(Storage::SaveSection::LEVEL,
                                  SceneTransitionScreen::card_flag_key(static_cast<int>(SceneManager::Levels::Level3)), true),
              engine::Variant(false))
        << "level 3's stage card shows";
    ASSERT_TRUE(run_until([&] { return !SceneManager::instance()->is_loading && hero() && hero()->is_on_floor(); }, 60 * 20));
    run_frames(40);
    EXPECT_FALSE(Global::instance()->input_locked());
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
}

// Paused for 5 s in each phase, the same fight runs the same: only the time differs.
TEST_F(BossLevel2FightTest, PausingInEachPhaseChangesNothingButTheTime) {
    expect_pauses_change_nothing(3u, [this] { load_arena(); }, [this](double pause_sec) { return fight(pause_sec); });
}

// From the killing hit on, a blast that catches the hero costs him nothing: a weak hero
// survives a bomb that explodes on him after the brute's death, and the victory goes on.
TEST_F(BossLevel2FightTest, ABlastAfterTheBossesDeathDoesNotKillTheHeroInHisWinPose) {
    start();
    make_hero_sturdy(4);
    load_arena();
    boss()->take_damage(boss()->max_hp, {1, 0}, 60);
    ASSERT_TRUE(boss()->is_dead);
    auto* bomb = arena()->add_child(std::make_unique<BossLevel2Bomb>());
    bomb->set_global_position(hero()->global_position() + engine::Vec2(0, -8));
    bomb->explosion_damage = 10;
    run_frames(2);
    bomb->explode();
    run_frames(60);
    EXPECT_FALSE(hero()->is_dead);
    EXPECT_EQ(Global::instance()->player_data->current_health, 4);
    EXPECT_TRUE(confirm_until([&] { return SceneManager::instance()->current_level == "level3"; }, 60 * 60));
}

// Started on its own, as --scene=level2boss starts it (no root until the level loader makes
// one): the intro plays into the fight.
TEST_F(BossLevel2FightTest, StartedOnItsOwnTheArenaRunsItsIntroIntoTheFight) {
    start_game(*tree, false, Level2Boss::MAP_KEY);
    tree->initialize();
    ASSERT_TRUE(run_until([&] { return arena() && arena()->battle_running(); }, 60 * 20));
    EXPECT_TRUE(boss()->active);
    EXPECT_FALSE(Global::instance()->input_locked());
}

}  // namespace
}  // namespace game::testing
