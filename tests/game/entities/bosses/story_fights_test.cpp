// The end of the story as a player meets it, every fight fought with the hero's own weapons and
// inputs: the level-4 digger, its outro and stage card, level 5 walked to its exit through
// Arcwright's yard (won with the water cannon that level 2 gave), the last fight against
// Grimshank, the three finale scenes, the run summary and the main menu. Set
// MEKKANAUT_BOSS_SHOTS to a folder to keep a picture of each fight's phases and each scene.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/translation_server.h"
#include "engine/ui/color_rect.h"
#include "game/entities/bosses/level_4/boss_level_4.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/run_summary/run_summary.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/base_level.h"
#include "game/entities/world/levels/level_4_boss.h"
#include "game/entities/world/levels/level_final_1.h"
#include "game/entities/world/levels/level_final_2.h"
#include "game/entities/world/levels/level_final_3.h"
#include "game/global/event_bus.h"
#include "tests/game/entities/bosses/arcwright_fighter.h"
#include "tests/game/entities/bosses/level5_arena_fixture.h"
#include "tests/game/entities/world/route_walker.h"

namespace game::testing {
namespace {

constexpr const char* YARD_PATH = "Map/Objects/ArcwrightYard";

class StoryFightsTest : public Level5ArenaFixture {
protected:
    // The fighter of the level-4 arena aims at the digger's head, its only weak point.
    engine::Node2D* fight_target() const override {
        auto* arena = hero() ? dynamic_cast<Level4Boss*>(hero()->get_parent()) : nullptr;
        BossLevel4* digger = arena ? arena->level_boss() : nullptr;
        return digger ? digger->head : nullptr;
    }

    // Level 4's fight to the digger's fall, then its outro and stage card into level 5.
    void fight_level_4() {
        SceneManager::instance()->load_level("level4boss");
        Level4Boss* arena = nullptr;
        ASSERT_TRUE(run_until(
            [&] { return hero() && (arena = dynamic_cast<Level4Boss*>(hero()->get_parent())) && arena->battle_running(); },
            900));
        save_shot("01_level4boss_fight");
        ASSERT_TRUE(fight_until([&] { return arena->level_boss()->is_dead; }, 60 * 300)) << "the digger falls";
        input().action_release("fire");
        run_seconds(2.0);
        save_shot("02_level4boss_down");
        ASSERT_TRUE(confirm_into_level("level5")) << "the outro and the stage card lead into level 5";
    }

    // Level 5 walked from its start along its route; Arcwright's fighter takes over in his yard.
    // Ends when the exit has loaded the last boss level.
    void walk_level_5() {
        // As the level-2 capsules give it to a player who came this way.
        Global::get().player_data->weapons[static_cast<int>(Global::WeaponType::WATERCANNON)] = true;
        save_shot("03_level5");
        bool exit_reached = false;
        engine::Node listener("Listener");
        EventBus::instance()->on_level_exit_reached.connect(&listener, [&] { exit_reached = true; });
        RouteWalker walk;
        ArcwrightFighter fighter;
        bool shot_stage_1 = false;
        bool shot_stage_2 = false;
        bool shot_open = false;
        ASSERT_TRUE(run_until(
            [&] {
                Player* player = hero();
                auto* level = player ? dynamic_cast<BaseLevel*>(player->get_parent()) : nullptr;
                const auto* yard = level ? level->get_node_or_null<ArcwrightRoom>(YARD_PATH) : nullptr;
                if (!player || exit_reached) return exit_reached;
                if (!yard || !fighter.step(input(), *player, *yard)) walk.step(input(), *player);
                const ArcwrightBoss* boss = yard ? yard->boss() : nullptr;
                const ArcwrightRoomController* controller = yard ? yard->controller() : nullptr;
                if (boss && !shot_stage_1 && boss->current_stage == ArcwrightBoss::Stage::STAGE_1 && controller->is_power_on()) {
                    shot_stage_1 = true;
                    save_shot("04_arcwright_stage_1");
                }
                if (boss && !shot_stage_2 && boss->current_stage == ArcwrightBoss::Stage::STAGE_2) {
                    shot_stage_2 = true;
                    save_shot("05_arcwright_stage_2");
                }
                if (controller && !shot_open && controller->is_finished()) {
                    shot_open = true;
                    save_shot("06_arcwright_room_open");
                }
                return false;
            },
            60 * 400))
            << "level 5's exit is reached";
        RouteWalker::release(input());
        EXPECT_TRUE(shot_stage_2) << "Arcwright was fought down to his second stage";
        EXPECT_TRUE(shot_open) << "and beaten";
    }

    // The last fight, from the intro dialog (paged on) through his three phases to his fall.
    void fight_level_5_boss() {
        ASSERT_TRUE(run_until([&] { return arena() != nullptr; }, 900));
        ASSERT_TRUE(confirm_until([&] { return arena()->battle_running(); }, 60 * 30)) << "the intro ends";
        int phase = 0;
        int phase_frames = 0;
        while (boss() && !boss()->is_dead && phase_frames < 60 * 400) {
            if (boss()->phase != phase) {
                phase = boss()->phase;
                phase_frames = 0;
            }
            if (phase_frames == 240) save_shot("0" + std::to_string(6 + phase) + "_grimshank_phase_" + std::to_string(phase));
            grimshank_fight_frame();
            ++phase_frames;
        }
        ASSERT_TRUE(boss() && boss()->is_dead) << "Grimshank falls";
        EXPECT_EQ(phase, 3);
        input().action_release("fire");
    }

    // The finale's three scenes, the run summary and the menu.
    void watch_the_finale() {
        ASSERT_TRUE(run_until([&] { return find<LevelFinal1>() && find<LevelFinal1>()->sequence_started(); }, 900));
        EXPECT_TRUE(Global::instance()->input_locked());
        EXPECT_EQ(Global::instance()->player_data->current_scene, int(SceneManager::Levels::LevelFinal1));
        run_seconds(3.0);
        save_shot("10_final1_rescue");
        ASSERT_TRUE(confirm_until([&] { return find<LevelFinal2>() != nullptr; }, 6000));
        ASSERT_TRUE(run_until([&] { return find<LevelFinal2>()->sequence_started(); }, 900));
        run_seconds(3.0);
        save_shot("11_final2_ride");
        ASSERT_TRUE(run_until([&] { return find<LevelFinal2>() && find<LevelFinal2>()->honks() == 2; }, 900));
        ASSERT_TRUE(run_until([&] { return find<LevelFinal3>() && find<LevelFinal3>()->is_rolling(); }, 1200));
        run_seconds(6.0);
        save_shot("12_final3_credits");
        find<LevelFinal3>()->credits_speed = 400.0;
        ASSERT_TRUE(run_until([&] { return find<LevelFinal3>()->final_art->opacity() > 0.99f; }, 900));
        save_shot("13_final3_art");
        ASSERT_TRUE(run_until([&] { return find<RunSummary>() != nullptr; }, 900));
        save_shot("14_run_summary");
        ASSERT_TRUE(confirm_until([&] { return find<MainMenu>() != nullptr && !find<LevelFinal3>(); }, 900));
        run_seconds(2.0);
        save_shot("15_main_menu");
        EXPECT_FALSE(Global::instance()->input_locked());
    }
};

TEST_F(StoryFightsTest, FromTheLevelFourFightThroughLevelFiveAndTheLastFightToTheMainMenu) {
    start();
    engine::TranslationServer::instance().set_locale("en");
    engine::ScopedLogCapture log;
    make_hero_sturdy();
    ASSERT_NO_FATAL_FAILURE(fight_level_4());
    ASSERT_NO_FATAL_FAILURE(walk_level_5());
    ASSERT_NO_FATAL_FAILURE(fight_level_5_boss());
    ASSERT_NO_FATAL_FAILURE(watch_the_finale());
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace game::testing
