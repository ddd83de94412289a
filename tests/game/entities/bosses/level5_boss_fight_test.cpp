// The last fight fought to the end through its arena with the hero's own weapons: the walk-in,
// Grimshank's entrance and his one-time intro dialog, the three phases (bombs, lever and girder,
// the chainsaw run with robots), his death, the victory and the load of the first finale scene.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area_2d.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_boss.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/camera/camera_zone.h"
#include "game/entities/dialog_system/events/dialog_text_event.h"
#include "game/entities/player/player.h"
#include "game/entities/world/levels/level_5_boss.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/event_bus.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "game/game_setup.h"
#include "engine/render/renderer.h"
#include "engine/ui/rich_text_label.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/dialog_system/text_with_portrait.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/bosses/level5_arena_fixture.h"

namespace game::testing {
namespace {

class Level5BossFightTest : public Level5ArenaFixture {
protected:
    // The fight from the battle start; with `pause_sec`, paused that long a second or more into
    // each phase, at a moment when no shot can land (in phase 1 while he is hidden between
    // visits); with `shots`, a picture of each phase 4 s in. Marks: the starts of phases 2 and 3
    // and the death.
    FightRecord fight(double pause_sec, bool shots = false) {
        FightRecord record;
        int running = 0;
        int phase = 1;
        int phase_frame = 0;
        bool paused_in_phase = false;
        jump_held_ = 0;
        while (boss() && !boss()->is_dead && running < 60 * 400) {
            if (boss()->phase != phase) {
                phase = boss()->phase;
                record.frames.push_back(running);
                phase_frame = 0;
                paused_in_phase = false;
            }
            const bool untouchable = phase != 1 || !boss()->visible();
            if (pause_sec > 0 && !paused_in_phase && phase_frame >= 60 && untouchable) {
                paused_in_phase = true;
                const engine::Vec2 boss_at = boss()->global_position();
                tree->set_paused(true);
                run_seconds(pause_sec);
                tree->set_paused(false);
                EXPECT_EQ(boss()->global_position(), boss_at) << "nothing moves while paused";
            }
            if (shots && phase_frame == 240) save_shot("0" + std::to_string(1 + phase) + "_phase_" + std::to_string(phase));
            grimshank_fight_frame();
            ++running;
            ++phase_frame;
        }
        record.frames.push_back(running);
        finish_record(record);
        return record;
    }
};

TEST_F(Level5BossFightTest, TheHerosWeaponsBeatGrimshankAndTheFinaleBegins) {
    start();
    engine::ScopedLogCapture log;
    make_hero_sturdy();
    std::vector<std::string> speakers;
    EventBus::instance()->show_dialog_with_portrait.connect([&](DialogResource* dialog) {
        for (const auto& event : dialog->events) {
            if (auto* line = dynamic_cast<const DialogTextEvent*>(event.get())) speakers.push_back(line->character);
        }
    });
    load_arena();
    ASSERT_TRUE(boss());
    save_shot("01_intro_done");
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    EXPECT_FLOAT_EQ(hero()->global_position().x, arena()->player_move_point->global_position().x);
    EXPECT_EQ(boss()->z_index(), 6);
    EXPECT_EQ(hero()->z_index(), Player::Z_INDEX_BOSS_BATTLE);
    EXPECT_FALSE(arena()->room->camera_zone->monitoring()) << "the room's zone looks at nothing";
    EXPECT_EQ(boss()->appear_points.size(), 4u);
    ASSERT_FALSE(speakers.empty()) << "the intro dialog showed";
    for (const std::string& speaker : speakers) EXPECT_NE(speaker, Level5Boss::PLAYER_PLACEHOLDER);
    EXPECT_NE(std::find(speakers.begin(), speakers.end(), "mekk"), speakers.end()) << "the hero speaks in armour";
    EXPECT_TRUE(Storage::get().is_cutscene_seen(Level5Boss::INTRO_DIALOG_SEEN_KEY));
    const FightRecord record = fight(0.0, true);
    ASSERT_TRUE(boss()->is_dead) << "health " << boss()->current_hp << " in phase " << boss()->phase << " after " << record.frames.back() << " frames, hero " << hero()->is_dead << " girder " << girder()->is_destroyed() << " " << girder()->global_position().y;
    EXPECT_EQ(record.frames.size(), 3u) << "phase 2, phase 3, death";
    input().action_release("fire");
    run_frames(20);
    save_shot("05_dying");
    ASSERT_TRUE(run_until([&] { return SceneManager::instance()->current_level == "level_final_1"; }, 60 * 10));
    run_seconds(3.0);
    save_shot("06_finale");
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
    RecordProperty("fight_seconds", record.frames.back() / 60);
}

// Paused for 5 s in each phase, the same fight runs the same: only the time differs. (Both runs
// meet the intro dialog: the first game writes its save again as it quits, after the fixture
// removed it.)
TEST_F(Level5BossFightTest, PausingInEachPhaseChangesNothingButTheTime) {
    auto load = [this] {
        Storage::get().clear_npc();
        load_arena();
    };
    expect_pauses_change_nothing(3u, load, [this](double pause_sec) { return fight(pause_sec); });
}

class Level5BossOnItsOwnTest : public Level5ArenaFixture {};

// Started on its own, as --scene=level5boss starts it (no root until the level loader makes
// one): the walk-in, the entrance and the intro dialog (shown over the letterbox, paged on)
// play into the fight.
TEST_F(Level5BossOnItsOwnTest, StartedOnItsOwnTheArenaRunsItsIntroIntoTheFight) {
    engine::ScopedLogCapture log;
    start_game(*tree, false, Level5Boss::MAP_KEY);
    tree->initialize();
    ASSERT_TRUE(run_until([&] { return arena() != nullptr; }, 600));
    // The intro talks under the letterbox: the window is drawn over the bottom bar.
    DialogSystem* dialogs = ServiceLocator::dialog_system_instance();
    ASSERT_TRUE(run_until([&] { return dialogs && dialogs->dialog_node(); }, 60 * 15));
    run_seconds(1.5);
    engine::Canvas canvas;
    engine::Renderer().render(*tree, canvas);
    EXPECT_GT(text_pixels(canvas, dialogs->dialog_node()->text_label->get_global_rect()), 40) << "the text shows";
    ASSERT_TRUE(confirm_until([&] { return arena()->battle_running(); }, 60 * 30)) << "the intro ends";
    EXPECT_TRUE(Storage::get().is_cutscene_seen(Level5Boss::INTRO_DIALOG_SEEN_KEY));
    EXPECT_FALSE(Global::instance()->input_locked());
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace game::testing
