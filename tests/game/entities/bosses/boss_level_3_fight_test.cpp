// The level-3 truck chased to the end through its arena with the hero's own laser: the drive
// in, the truck rolling in, the road, both phases, the rescue helicopter, the death, the
// victory and the outro, and the load of level 4 with its stage card.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/parallax_layer.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/bosses/level_3/helicopter_rescue.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/world/levels/level_3_boss.h"
#include "game/game_setup.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"

namespace game::testing {
namespace {

using Phase = BossLevel3::Phase;

class BossLevel3FightTest : public BossFightFixture {
protected:
    Level3Boss* arena() const { return hero() ? dynamic_cast<Level3Boss*>(hero()->get_parent()) : nullptr; }
    BossLevel3* truck() const { return arena() ? arena()->level_boss() : nullptr; }
    engine::Node2D* fight_target() const override { return truck(); }

    // One frame of a chaser: with the truck's nose close behind him he runs ahead, else he turns
    // on the truck and holds fire.
    void fight_frame() override {
        Player* player = hero();
        BossLevel3* chaser = truck();
        if (!player || !chaser) {
            run_frames(1);
            return;
        }
        const bool too_close = player->global_position().x < chaser->global_position().x + RUN_AHEAD_PX;
        if (too_close) {
            input().action_release("fire");
            input().action_press("right");
        } else {
            input().action_release("right");
            input().action_press("fire");
            if (player->facing() > 0) input().action_press("left");
        }
        run_frames(1);
        input().action_release("left");
    }
    // How far ahead of the truck's middle the chaser keeps: its nose and a little room.
    static constexpr float RUN_AHEAD_PX = 80;

    void load_arena() {
        SceneManager::instance()->load_level(Level3Boss::MAP_KEY);
        ASSERT_TRUE(run_until([&] { return arena() && arena()->battle_running(); }, 60 * 20));
    }
    // Where everything that moves with the road stands.
    struct RoadState {
        float hero_x = 0;
        float truck_x = 0;
        float segment_x = 0;
        float skyline = 0;
        bool operator==(const RoadState&) const = default;
    };
    RoadState road_state() const {
        return {hero()->global_position().x, truck()->position().x,
                static_cast<engine::Node2D*>(arena()->scroll_rooms->get_child(0))->position().x,
                arena()->background_parallax->motion_offset.x};
    }
    // The fight from the battle start; with `pause_sec`, paused that long one second into each
    // phase (and the transition), checking that nothing on the road moves meanwhile.
    FightRecord fight(double pause_sec) {
        FightRecord record;
        int running = 0;
        int phase_frame = 0;
        bool paused_here = false;
        Phase phase = truck()->phase;
        bool transition = false;
        while (!truck()->is_dead && running < 60 * 400) {
            const bool marked = truck()->phase != phase || truck()->is_transitioning_phase_2 != transition;
            if (marked) {
                phase = truck()->phase;
                transition = truck()->is_transitioning_phase_2;
                if (phase != Phase::DEAD) record.frames.push_back(running);
                phase_frame = 0;
                paused_here = false;
            }
            if (pause_sec > 0 && !paused_here && phase_frame == (transition ? 10 : 60)) {
                paused_here = true;
                const RoadState before = road_state();
                tree->set_paused(true);
                run_seconds(pause_sec);
                EXPECT_EQ(road_state(), before) << "the road moved while paused";
                tree->set_paused(false);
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

TEST_F(BossLevel3FightTest, TheHerosLaserBeatsTheTruckAndLevelFourLoads) {
    start();
    engine::ScopedLogCapture log;
    make_hero_sturdy(20);
    const std::string card_flag = SceneTransitionScreen::card_flag_key(static_cast<int>(SceneManager::Levels::Level4));
    Storage::get().save(Storage::SaveSection::LEVEL, card_flag, true);
    SceneManager::instance()->load_level(Level3Boss::MAP_KEY);
    ASSERT_TRUE(run_until([&] { return arena() && hero()->global_position().x > 200; }, 60 * 20));
    save_shot("01_drive_in");
    ASSERT_TRUE(run_until([&] { return truck() && truck()->visible(); }, 60 * 10));
    run_frames(70);
    save_shot("02_truck_rolls_in");
    EXPECT_TRUE(truck()->invulnerable) << "no hits during the entrance";
    ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 60 * 10));
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    EXPECT_FALSE(arena()->start_room);
    hero()->is_take_damage = false;
    fight_until([] { return false; }, 240);
    save_shot("03_phase1");
    // The game's own hero of 20 health just above half: the truck's next blow calls the rescue.
    // Before and after it, blows only push him.
    PlayerData& data = *Global::instance()->player_data;
    data.current_health = 11;
    hero()->is_take_damage = true;
    ASSERT_TRUE(fight_until([&] { return arena()->helicopter_called(); }, 60 * 60));
    hero()->is_take_damage = false;
    auto* rescue = dynamic_cast<HelicopterRescue*>(arena()->helicopter());
    ASSERT_TRUE(rescue);
    ASSERT_TRUE(fight_until([&] { return rescue->is_hovering(); }, 60 * 20));
    fight_until([] { return false; }, 30);
    save_shot("04_helicopter");
    ASSERT_TRUE(fight_until([&] { return truck()->is_transitioning_phase_2; }, 60 * 120)) << truck()->current_hp;
    fight_until([] { return false; }, 12);
    save_shot("05_transition");
    ASSERT_TRUE(fight_until([&] { return truck()->phase == Phase::PHASE_2; }, 60 * 10));
    ASSERT_TRUE(fight_until([&] { return truck()->current_hp < 35; }, 60 * 120));
    save_shot("06_phase2");
    ASSERT_TRUE(fight_until([&] { return truck()->is_dead; }, 60 * 200)) << truck()->current_hp;
    EXPECT_TRUE(arena()->victory_started());
    fight_until([] { return false; }, 45);
    save_shot("07_dying");
    bool dead = false;
    truck()->boss_dead.connect([&dead] { dead = true; });
    ASSERT_TRUE(fight_until([&] { return dead; }, 60 * 10));
    input().action_release("fire");
    input().action_release("right");
    EXPECT_EQ(arena()->drift_speed(), 0.0);
    run_frames(30);
    save_shot("08_victory");
    ASSERT_TRUE(confirm_until([&] { return SceneManager::instance()->current_level == "level4"; }, 60 * 120));
    EXPECT_EQ(Storage::get().load(Storage::SaveSection::LEVEL, card_flag, true), engine::Variant(false))
        << "level 4's stage card shows";
    ASSERT_TRUE(confirm_into_level("level4"));
    run_frames(40);
    EXPECT_FALSE(Global::instance()->input_locked()) << "the arena's lock outlived it";
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
}

// Paused for 5 s in phase 1, the transition and phase 2, the same chase runs the same: only the
// time differs, and nothing on the road moves while paused.
TEST_F(BossLevel3FightTest, PausingInEachPhaseChangesNothingButTheTime) {
    expect_pauses_change_nothing(3u, [this] { load_arena(); }, [this](double pause_sec) { return fight(pause_sec); });
}

// Paused for 5 s in the middle of the drive and again while the truck rolls in, the intro ends
// where and when it would have, and nothing moves while paused.
TEST_F(BossLevel3FightTest, PausingDuringTheIntroChangesNothingButTheTime) {
    int frames[2] = {0, 0};
    float hero_x[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        if (run == 1) restart();
        start();
        make_hero_sturdy();
        SceneManager::instance()->load_level(Level3Boss::MAP_KEY);
        const auto pause_here = [&] {
            const engine::Vec2 hero_at = hero()->global_position();
            const engine::Vec2 truck_at = truck() ? truck()->position() : engine::Vec2();
            tree->set_paused(true);
            run_seconds(5);
            EXPECT_EQ(hero()->global_position(), hero_at);
            if (truck()) {
                EXPECT_EQ(truck()->position(), truck_at);
            }
            tree->set_paused(false);
        };
        ASSERT_TRUE(run_until([&] { return arena() && hero()->global_position().x > 150; }, 60 * 20));
        if (run == 1) pause_here();
        ASSERT_TRUE(run_until([&] { return truck() && truck()->visible(); }, 60 * 10));
        run_frames(30);
        if (run == 1) pause_here();
        while (!arena()->battle_running() && frames[run] < 60 * 20) {
            run_frames(1);
            ++frames[run];
        }
        hero_x[run] = hero()->global_position().x;
    }
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(hero_x[0], hero_x[1]);
}

// Started on its own, as --scene=level3boss starts it (no root until the level loader makes
// one): the drive and the truck's entrance play into the chase.
TEST_F(BossLevel3FightTest, StartedOnItsOwnTheArenaRunsItsIntroIntoTheChase) {
    engine::ScopedLogCapture log;
    start_game(*tree, false, Level3Boss::MAP_KEY);
    tree->initialize();
    ASSERT_TRUE(run_until([&] { return arena() && arena()->battle_running(); }, 60 * 20));
    EXPECT_TRUE(truck()->active);
    EXPECT_TRUE(arena()->scroll_running());
    EXPECT_FALSE(Global::instance()->input_locked());
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace game::testing
