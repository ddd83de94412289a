// The level-2 boss fought to the end through its arena with the hero's own weapons: the leap-in,
// both phases and the rage, the knockout, the victory (shielded from leftover blasts), the
// outro and the load of level 3 with its stage card and without the knockout snore.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/render/animation_player.h"
#include "game/entities/bosses/level_2/boss_level_2.h"
#include "game/entities/bosses/level_2/boss_level_2_bomb.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/world/levels/boss_arena_director.h"
#include "game/entities/world/levels/level_2_boss.h"
#include "game/entities/world/rooms/room.h"
#include "game/game_setup.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "tests/game/entities/bosses/boss_fight_fixture.h"

namespace game::testing {
namespace {

// The frames per pull of the audio device, and its rate: an output frame is a pull's share.
constexpr int DEVICE_BUFFER_FRAMES = 512;
constexpr int DEVICE_RATE = 48000;

// What SDL's disk driver wrote: stereo float frames, read back as their mono mean.
std::vector<float> read_output_as_mono(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> mono(bytes.size() / (2 * sizeof(float)));
    for (size_t i = 0; i < mono.size(); ++i) {
        float frame[2];
        std::memcpy(frame, bytes.data() + i * sizeof frame, sizeof frame);
        mono[i] = (frame[0] + frame[1]) / 2;
    }
    return mono;
}

// How much of a looping clip sounds in output frames [from, to): the output matched against the
// clip repeated from `loop_start` on, searched `slack` frames either side of that start (the
// device's pulls place it only that closely). `match` is the normalised correlation (1: the clip
// alone), `level` the clip's gain in the output that the best match gives.
struct LoopPresence {
    double match = 0;
    double level = 0;
    long start = 0;
};
LoopPresence loop_presence(const std::vector<float>& out, size_t from, size_t to, const std::vector<float>& clip,
                           long loop_start, long slack) {
    LoopPresence best;
    best.start = loop_start;
    to = std::min(to, out.size());
    if (from >= to || clip.empty()) return best;
    const long period = static_cast<long>(clip.size());
    double out_energy = 0;
    for (size_t n = from; n < to; ++n) out_energy += double(out[n]) * out[n];
    for (long start = loop_start - slack; start <= loop_start + slack; ++start) {
        long phase = (static_cast<long>(from) - start) % period;
        if (phase < 0) phase += period;
        double dot = 0;
        double clip_energy = 0;
        for (size_t n = from; n < to; ++n) {
            const double c = clip[static_cast<size_t>(phase)];
            dot += out[n] * c;
            clip_energy += c * c;
            if (++phase == period) phase = 0;
        }
        const double match = out_energy > 0 && clip_energy > 0 ? dot / std::sqrt(out_energy * clip_energy) : 0;
        if (match > best.match) best = {match, dot / clip_energy, start};
    }
    return best;
}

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
    // phase and a third of a second into the rage.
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
                if (raging) {
                    record.frames.push_back(running);
                    phase_frame = 40;
                    paused_in_phase = false;
                }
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
                const engine::Vec2 boss_size = boss()->scale();
                tree->set_paused(true);
                run_seconds(pause_sec);
                tree->set_paused(false);
                EXPECT_EQ(boss()->position(), boss_at) << "nothing moves while paused";
                EXPECT_EQ(boss()->scale(), boss_size) << "nor grows";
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

// A real run from the arena into level 3 with SDL's disk audio driver as the output: the dump
// carries the knockout snore while the brute lies knocked out, and from the end of the win pose
// on (through the outro, the load and level 3's start) none of it. The unload would silence the
// boss's players anyway; the outro before it is where a snore the arena forgot would be heard.
TEST_F(BossLevel2FightTest, TheDiskOutputCarriesNoSnoreFromTheWinPoseIntoLevelThree) {
    const std::string file = data_dir + "/boss_2_output.raw";
    std::remove(file.c_str());
    const char* driver_before = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = driver_before ? driver_before : "dummy";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    start();
    make_hero_sturdy();
    engine::SdlAudioDevice device;
    ASSERT_TRUE(device.open(DEVICE_RATE, DEVICE_BUFFER_FRAMES));
    const auto output_frame = [&device] { return static_cast<long>(device.pulls()) * DEVICE_BUFFER_FRAMES; };
    load_arena();
    ASSERT_TRUE(fight_until([&] { return boss()->is_dead; }, 60 * 400));
    input().action_release("fire");
    // From the killing hit on the frames keep pace with the device, so that the output's time is
    // the game's.
    // Each frame gives the output frames that were being written while it ran.
    auto due = std::chrono::steady_clock::now();
    const auto frame_in_real_time = [&] {
        due += std::chrono::microseconds(1'000'000 / 60);
        const long before = output_frame();
        run_frames(1);
        const std::pair<long, long> ran{before, output_frame()};
        std::this_thread::sleep_until(due);
        return ran;
    };
    engine::WeakRef<BossLevel2> brute(boss());
    engine::AudioStreamPlayer* loop = brute->knockout_loop_player();
    ASSERT_TRUE(loop);
    // The snore began in the output while the frame that started it ran, give or take a pull.
    long loop_started = -1, loop_start_slack = 0, win_pose_ended = -1, arena_gone = -1, level_3_started = -1;
    int win_pose_frames = -1;
    const int win_pose_length = static_cast<int>(BossArenaDirector::WIN_POSE_SEC * 60);
    for (int i = 0; i < 60 * 10 && win_pose_ended < 0; ++i) {
        if (win_pose_frames < 0 && hero()->animator->assigned_animation() == Player::WIN_ANIMATION) win_pose_frames = 0;
        if (win_pose_frames >= 0 && win_pose_frames++ == win_pose_length) win_pose_ended = output_frame();
        const auto [from, to] = frame_in_real_time();
        if (loop_started < 0 && loop->is_playing()) {
            loop_started = (from + to) / 2;
            loop_start_slack = (to - from) / 2 + 2 * DEVICE_BUFFER_FRAMES;
        }
    }
    ASSERT_GE(loop_started, 0) << "the snore began";
    ASSERT_GE(win_pose_ended, 0) << "the win pose ended";
    for (int i = 0; i < 60 * 120 && level_3_started < 0; ++i) {
        if (i % 10 == 0) input().action_press("jump");
        if (i % 10 == 1) input().action_release("jump");
        if (arena_gone < 0 && !brute.get()) arena_gone = output_frame();
        if (arena_gone >= 0 && SceneManager::instance()->current_level == "level3" && !SceneManager::instance()->is_loading &&
            hero() && hero()->is_on_floor()) {
            level_3_started = output_frame();
        }
        frame_in_real_time();
    }
    ASSERT_GE(level_3_started, 0) << "level 3 came";
    for (int i = 0; i < 90; ++i) frame_in_real_time();
    const long written = output_frame();
    device.close();
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);

    const std::vector<float> out = read_output_as_mono(file);
    ASSERT_GE(static_cast<long>(out.size()), written - DEVICE_BUFFER_FRAMES);
    const std::vector<float>& snore = engine::AudioLibrary::get().load("audio/sfx/boss_2_knockout_loop")->samples();
    // Where the loop really began in the output: its first half second matched around that frame.
    const long surely_playing = loop_started + loop_start_slack;
    const LoopPresence began = loop_presence(out, static_cast<size_t>(surely_playing),
                                             static_cast<size_t>(surely_playing + DEVICE_RATE / 2), snore, loop_started,
                                             loop_start_slack);
    // A snore that went on would keep that phase: each stretch is matched close to it.
    const auto snore_in = [&](long from, long to) {
        return loop_presence(out, static_cast<size_t>(from), static_cast<size_t>(to), snore, began.start, 32);
    };
    const LoopPresence knocked_out = snore_in(surely_playing, win_pose_ended - DEVICE_BUFFER_FRAMES);
    const LoopPresence outro = snore_in(win_pose_ended + 4 * DEVICE_BUFFER_FRAMES, arena_gone);
    const LoopPresence level_3 = snore_in(level_3_started, written);
    std::printf("snore level: knocked out %.4f (match %.3f), outro %.4f (match %.3f), level 3 %.4f (match %.3f)\n",
                knocked_out.level, knocked_out.match, outro.level, outro.match, level_3.level, level_3.match);
    // The measure finds the snore where it sounds, under the arena's music...
    EXPECT_GT(knocked_out.match, 0.25);
    EXPECT_GT(knocked_out.level, 0.1);
    // ...and from the end of the win pose on it is at least 20 dB below that.
    EXPECT_LT(outro.level, knocked_out.level / 10) << "the outro carries the snore";
    EXPECT_LT(level_3.level, knocked_out.level / 10) << "level 3 starts with the snore";
    std::remove(file.c_str());
}

// Behind the letterbox of the leap-in the hero takes no hits; the win pose comes 0.75 s after the
// brute lands knocked out.
TEST_F(BossLevel2FightTest, TheIntroShieldsTheHeroAndTheWinPoseComesThreeQuartersOfASecondAfterTheKnockout) {
    start();
    make_hero_sturdy();
    SceneManager::instance()->load_level(Level2Boss::MAP_KEY);
    ASSERT_TRUE(run_until([&] { return boss() && boss()->visible(); }, 60 * 10));
    run_frames(10);
    ASSERT_FALSE(arena()->battle_running()) << "still in the intro";
    EXPECT_FALSE(a_hit_costs_the_hero_health());
    ASSERT_TRUE(run_until([&] { return arena()->battle_running(); }, 60 * 10));
    EXPECT_TRUE(a_hit_costs_the_hero_health()) << "the fight is on";
    boss()->take_damage(boss()->max_hp, {1, 0}, 60);
    EXPECT_NEAR(frames_to_win_pose(boss()->boss_dead, 60 * 10), 45, 1);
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
