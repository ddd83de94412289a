#include <benchmark/benchmark.h>

#include "bench/headless_game.h"
#include "engine/core/weak_ref.h"
#include "engine/input/input.h"
#include "game/entities/bosses/level_4/boss_level_4.h"
#include "game/entities/bosses/level_4/boss_level_4_laser.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_4_boss.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace {

using Attack = game::BossLevel4::Attack;

game::Level4Boss* arena() {
    game::Player* hero = game::ServiceLocator::player_instance();
    return hero ? dynamic_cast<game::Level4Boss*>(hero->get_parent()) : nullptr;
}

// The level-4 arena in its fight, the machine running only `attack` back to back and the hero
// firing his laser at its head; null when the fight did not start.
game::BossLevel4* fight_only(HeadlessGame& game, Attack attack) {
    game::PlayerData& data = *game::Global::get().player_data;
    data.max_health = 1'000'000;
    game::SceneManager::get().load_level("level4boss");
    for (int i = 0; i < 60 * 60 && !(arena() && arena()->battle_running()); ++i) game.step();
    game::BossLevel4* boss = arena() ? arena()->level_boss() : nullptr;
    if (!boss) return nullptr;
    boss->current_hp = boss->max_hp = 1'000'000;
    boss->attack_prepare_delay = 0.1;
    boss->enable_laser_sweep = attack == Attack::LASER_SWEEP;
    boss->enable_spin_laser = attack == Attack::SPIN_LASER;
    boss->enable_bucket_low_sweep = boss->enable_bucket_high_sweep = boss->enable_bucket_slam = false;
    boss->attack_bag.clear();
    game.tree.input().action_press("fire");
    return boss;
}

int live_lasers(const game::BossLevel4& boss) {
    int alive = 0;
    for (const auto& laser : boss.active_lasers) alive += laser ? 1 : 0;
    return alive;
}

// One step of the laser sweep with about 45 shots in the air: the hand crossing the arena,
// every shot falling and testing the hero, the hero's laser at the head.
void BM_Boss4LaserSweepStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_boss4_sweep");
    game::BossLevel4* boss = fight_only(game, Attack::LASER_SWEEP);
    if (!boss) {
        state.SkipWithError("the fight did not start");
        return;
    }
    // Slow shots fired often stay in the air long enough to fill it.
    boss->sweep_shot_speed = 40;
    boss->sweep_shot_interval = 0.045;
    for (int i = 0; i < 60 * 6; ++i) game.step();
    long alive_sum = 0;
    long steps = 0;
    for (auto _ : state) {
        game.step();
        state.PauseTiming();
        alive_sum += live_lasers(*boss);
        ++steps;
        state.ResumeTiming();
    }
    if (boss->is_dead) state.SkipWithError("the machine died");
    state.counters["lasers_alive"] = steps ? static_cast<double>(alive_sum) / steps : 0.0;
}
BENCHMARK(BM_Boss4LaserSweepStep)->Unit(benchmark::kMicrosecond);

// One step of the spin laser: both hands turning, the beam laid again between them every step
// and testing the hero, the warm-up flashes between turns.
void BM_Boss4SpinLaserStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_boss4_spin");
    game::BossLevel4* boss = fight_only(game, Attack::SPIN_LASER);
    if (!boss) {
        state.SkipWithError("the fight did not start");
        return;
    }
    for (int i = 0; i < 60 * 3; ++i) game.step();
    long spinning = 0;
    long steps = 0;
    for (auto _ : state) {
        game.step();
        state.PauseTiming();
        spinning += live_lasers(*boss) > 0 ? 1 : 0;
        ++steps;
        state.ResumeTiming();
    }
    if (boss->is_dead) state.SkipWithError("the machine died");
    state.counters["beam_share"] = steps ? static_cast<double>(spinning) / steps : 0.0;
}
BENCHMARK(BM_Boss4SpinLaserStep)->Unit(benchmark::kMicrosecond);

}  // namespace
