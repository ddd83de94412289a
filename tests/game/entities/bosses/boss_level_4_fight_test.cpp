// The level-4 boss fought to the end through its arena with the hero's own laser: the intro
// without letterbox, every attack, the death, the victory and the outro, and the load of level 5.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/area_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/bosses/level_4/boss_level_4.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_4_boss.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"

namespace game::testing {
namespace {

using Attack = BossLevel4::Attack;

class BossLevel4FightTest : public BossFightFixture {
protected:
    Level4Boss* arena() const { return hero() ? dynamic_cast<Level4Boss*>(hero()->get_parent()) : nullptr; }
    BossLevel4* boss() const { return arena() ? arena()->level_boss() : nullptr; }

    void load_arena() {
        SceneManager::instance()->load_level("level4boss");
        ASSERT_TRUE(run_until([&] { return arena() && arena()->battle_running(); }, 900)) << "the intro ends";
    }
    // One frame of the fighter: fire held, facing the machine's head.
    void fight_frame() {
        Player* player = hero();
        BossLevel4* machine = boss();
        if (!player || !machine) {
            run_frames(1);
            return;
        }
        input().action_press("fire");
        const float to_boss = machine->head->global_position().x - player->global_position().x;
        const bool wrong_way = (to_boss < 0) != (player->facing() < 0);
        if (wrong_way) input().action_press(to_boss < 0 ? "left" : "right");
        run_frames(1);
        input().action_release("left");
        input().action_release("right");
    }
    // What a fight leaves to compare: the running frames (pauses left out) at which each attack
    // began and the boss fell, and where the hero ended.
    struct FightRecord {
        std::vector<int> frames;
        std::vector<Attack> attacks;
        float hero_x = 0;
        int hero_health = 0;
        bool operator==(const FightRecord&) const = default;
    };
    // The fight from the battle start; with `pause_sec`, the game is paused that long one second
    // into each attack.
    FightRecord fight(double pause_sec) {
        FightRecord record;
        int running = 0;
        int started = boss()->attacks_started;
        int attack_frame = 0;
        while (!boss()->is_dead && running < 60 * 300) {
            if (boss()->attacks_started != started) {
                started = boss()->attacks_started;
                record.frames.push_back(running);
                record.attacks.push_back(boss()->current_attack);
                attack_frame = 0;
            }
            if (pause_sec > 0 && attack_frame == 60 && boss()->current_attack != Attack::NONE) {
                tree->set_paused(true);
                run_seconds(pause_sec);
                tree->set_paused(false);
            }
            fight_frame();
            ++running;
            ++attack_frame;
        }
        record.frames.push_back(running);
        record.hero_x = hero()->global_position().x;
        record.hero_health = Global::instance()->player_data->current_health;
        return record;
    }
    int cutscene_starts = 0;
};

TEST_F(BossLevel4FightTest, TheHerosLaserBeatsTheDiggerAndLevelFiveLoads) {
    start();
    engine::ScopedLogCapture log;
    make_hero_sturdy();
    EventBus::instance()->ui_on_cutscene_start.connect([this] { ++cutscene_starts; });
    load_arena();
    ASSERT_TRUE(boss());
    EXPECT_EQ(cutscene_starts, 0) << "no letterbox in this intro";
    EXPECT_EQ(boss()->z_index(), -10);
    EXPECT_EQ(hero()->z_index(), Player::Z_INDEX_BOSS_BATTLE);
    EXPECT_FLOAT_EQ(static_cast<float>(boss()->arena_floor_y), 192.0f);
    EXPECT_EQ(hero()->current_form, Player::Form::MEKK);
    save_shot("01_intro_done");
    std::set<Attack> seen;
    int started = boss()->attacks_started;
    int attack_frame = 0;
    int frames = 0;
    while (!boss()->is_dead && frames < 60 * 300) {
        if (boss()->attacks_started != started) {
            started = boss()->attacks_started;
            attack_frame = 0;
        }
        // A picture of each kind of attack the first time it is well under way.
        const Attack now = boss()->current_attack;
        if (now != Attack::NONE && attack_frame == 100 && seen.insert(now).second) {
            save_shot("0" + std::to_string(1 + static_cast<int>(now)) + "_" + boss()->state_label());
        }
        fight_frame();
        ++frames;
        ++attack_frame;
    }
    ASSERT_TRUE(boss()->is_dead) << "health " << boss()->current_hp << " after " << frames / 60 << " s";
    input().action_release("fire");
    run_frames(30);
    save_shot("07_dying");
    bool dead = false;
    boss()->boss_dead.connect([&dead] { dead = true; });
    ASSERT_TRUE(run_until([&] { return dead; }, 60 * 5));
    save_shot("08_head_down");
    ASSERT_TRUE(confirm_into_level("level5"));
    run_frames(40);
    EXPECT_FALSE(Global::instance()->input_locked()) << "the arena's lock outlived it";
    std::string attacks;
    for (Attack attack : seen) attacks += std::to_string(static_cast<int>(attack)) + " ";
    RecordProperty("attacks_seen", attacks);
    RecordProperty("fight_seconds", frames / 60);
    for (const std::string& line : log.warnings()) ADD_FAILURE() << line;
    for (const std::string& line : log.errors()) ADD_FAILURE() << line;
}

// With its bag holding only the low bucket sweep, the machine drags its bucket through the pit
// from one sweep marker to the other, 34 px above the floor line: low enough to catch a hero who
// stands still.
TEST_F(BossLevel4FightTest, TheLowBucketSweepCrossesThePitBetweenItsMarkersAndCatchesAStandingHero) {
    start();
    make_hero_sturdy();
    load_arena();
    BossLevel4* machine = boss();
    ASSERT_TRUE(machine);
    machine->enable_laser_sweep = machine->enable_spin_laser = machine->enable_bucket_high_sweep = machine->enable_bucket_slam =
        false;
    machine->attack_bag.clear();
    ASSERT_TRUE(run_until([&] { return machine->current_attack == Attack::BUCKET_LOW; }, 60 * 10));
    const int health_before = Global::instance()->player_data->current_health;
    const float sweep_y = static_cast<float>(machine->arena_floor_y + machine->bucket_low_y);
    const float left_marker_x = arena()->find_marker("BucketSweepLeftPoint")->global_position().x;
    const float right_marker_x = arena()->find_marker("BucketSweepRightPoint")->global_position().x;
    float left_most = 1e9f, right_most = -1e9f;
    bool pictured = false;
    for (int i = 0; i < 60 * 10 && machine->current_attack == Attack::BUCKET_LOW; ++i) {
        const engine::Vec2 bucket = machine->left_hand->global_position();
        if (std::abs(bucket.y - sweep_y) < 0.5f) {
            left_most = std::min(left_most, bucket.x);
            right_most = std::max(right_most, bucket.x);
            // Pictured halfway across, the hero behind it.
            if (!pictured && bucket.x >= (left_marker_x + right_marker_x) / 2) {
                save_shot("0" + std::to_string(1 + static_cast<int>(Attack::BUCKET_LOW)) + "_" + machine->state_label());
                pictured = true;
            }
        }
        run_frames(1);
    }
    EXPECT_EQ(machine->current_attack, Attack::NONE) << "the sweep ended";
    EXPECT_NEAR(left_most, left_marker_x, 2.0f);
    EXPECT_NEAR(right_most, right_marker_x, 2.0f);
    EXPECT_LT(Global::instance()->player_data->current_health, health_before) << "the standing hero was caught";
}

// The intro plays without letterbox and leaves the hero open to hits; the win pose comes 1.0 s
// after the machine's head has fallen.
TEST_F(BossLevel4FightTest, TheIntroLeavesTheHeroOpenToHitsAndTheWinPoseComesASecondAfterTheFall) {
    start();
    make_hero_sturdy();
    SceneManager::instance()->load_level("level4boss");
    ASSERT_TRUE(run_until([&] { return boss() && boss()->visible() && !arena()->battle_running(); }, 900));
    run_frames(10);
    ASSERT_FALSE(arena()->battle_running()) << "still in the intro";
    EXPECT_TRUE(a_hit_costs_the_hero_health());
    ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 900));
    boss()->take_damage(boss()->max_hp, {1, 0}, 60);
    EXPECT_NEAR(frames_to_win_pose(boss()->boss_dead, 60 * 10), 60, 1);
}

// Paused for 5 s in each attack, the same fight runs the same: only the time differs.
TEST_F(BossLevel4FightTest, PausingInEachAttackChangesNothingButTheTime) {
    FightRecord records[2];
    for (int run = 0; run < 2; ++run) {
        std::filesystem::remove_all(data_dir + "/save");
        restart();
        start();
        make_hero_sturdy();
        load_arena();
        records[run] = fight(run == 0 ? 0.0 : 5.0);
    }
    EXPECT_GE(records[0].attacks.size(), 3u);
    EXPECT_EQ(records[0].frames, records[1].frames);
    EXPECT_EQ(records[0].attacks, records[1].attacks);
    EXPECT_EQ(records[0].hero_x, records[1].hero_x);
    EXPECT_EQ(records[0].hero_health, records[1].hero_health);
}

}  // namespace
}  // namespace game::testing
