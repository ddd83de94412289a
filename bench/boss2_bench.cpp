/*
 * Times single steps of a headless boss fight in its second phase. The boss gets a large health
 * pool and one blow of half of it to bring on the phase, after which the timed loop keeps a bomb
 * in the air and taps the fire button. Counters report how steady that load was, and a fight that
 * fails to start or leaves the phase is marked as an error.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/headless_game.h"
#include "engine/core/weak_ref.h"
#include "engine/input/input.h"
#include "game/entities/bosses/level_2/boss_level_2.h"
#include "game/entities/bosses/level_2/boss_level_2_bomb.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_2_boss.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace {

// Null until the hero's parent is the boss level, which lets the start-up loop poll it before the
// level has loaded.
game::Level2Boss* arena() {
    game::Player* hero = game::ServiceLocator::player_instance();
    return hero ? dynamic_cast<game::Level2Boss*>(hero->get_parent()) : nullptr;
}

// One step of the level-2 boss's second phase: the grown brute running its attacks, a bomb in
// flight at every step, and the hero firing at the brute.
void BM_Boss2PhaseTwoStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_boss2");
    game::PlayerData& data = *game::Global::get().player_data;
    data.max_health = 1'000'000;
    game::SceneManager::get().load_level(game::Level2Boss::MAP_KEY);
    for (int i = 0; i < 60 * 60 && !(arena() && arena()->battle_running()); ++i) game.step();
    game::BossLevel2* boss = arena() ? arena()->level_boss() : nullptr;
    if (!boss) {
        state.SkipWithError("the fight did not start");
        return;
    }
    boss->max_hp = 2'000'000;
    boss->current_hp = boss->max_hp;
    // Half of 2,000,000 is 1,000,000, the baseline that boss_hp_lost is later measured from.
    boss->take_damage(boss->max_hp / 2, {1, 0});
    for (int i = 0; i < 60 * 20 && !boss->is_phase_2; ++i) game.step();
    if (!boss->is_phase_2) {
        state.SkipWithError("phase 2 did not begin");
        return;
    }
    engine::WeakRef<game::BossLevel2Bomb> bomb;
    int with_bomb = 0;
    int steps = 0;
    for (auto _ : state) {
        // The weak reference reads as null once the bomb is freed, so a replacement is thrown both
        // then and when the bomb has exploded but still exists.
        if (!bomb.get() || bomb->is_exploded()) {
            state.PauseTiming();
            auto* thrown = arena()->add_child(std::make_unique<game::BossLevel2Bomb>());
            thrown->set_global_position(boss->global_position() + engine::Vec2(0, -60));
            thrown->ground_y = boss->arena_floor_y;
            // Beside the hero, so that he goes on firing instead of reeling from the hits.
            thrown->throw_to(game::ServiceLocator::player_instance()->global_position() + engine::Vec2(40, 0));
            bomb = thrown;
            state.ResumeTiming();
        }
        // Fire tapped: pressed for four steps, released for four.
        if (steps % 8 == 0) game.tree.input().action_press("fire");
        // With the press above this makes an eight-step cycle: press at step 0, release at 4,
        // press again at 8.
        if (steps % 8 == 4) game.tree.input().action_release("fire");
        game.step();
        ++steps;
        // Checked after the step, so a bomb that bursts during it does not count: 950 of 1000
        // steps gives 95 percent.
        if (bomb.get() && !bomb->is_exploded()) ++with_bomb;
    }
    if (boss->is_dead || !boss->is_phase_2) state.SkipWithError("phase 2 ended");
    state.counters["bomb_in_flight_pct"] = steps ? 100.0 * with_bomb / steps : 0;
    state.counters["boss_hp_lost"] = boss->max_hp / 2 - boss->current_hp;
}
BENCHMARK(BM_Boss2PhaseTwoStep)->Unit(benchmark::kMicrosecond);

}  // namespace
