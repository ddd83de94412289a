#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/headless_game.h"
#include "engine/input/input.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/entities/world/levels/level_1_boss.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace {

game::Level1Boss* arena() {
    game::Player* hero = game::ServiceLocator::player_instance();
    return hero ? dynamic_cast<game::Level1Boss*>(hero->get_parent()) : nullptr;
}

// One step of the level-1 boss's second stage: the machine riding back and forth, rockets
// falling on the hero, and the hero firing his laser at it (the stage made long enough to last).
void BM_Boss1RidingStageStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_boss1");
    game::PlayerData& data = *game::Global::get().player_data;
    data.max_health = 1'000'000;
    game::SceneManager::get().load_level("level1boss");
    for (int i = 0; i < 60 * 60 && !(arena() && arena()->battle_running()); ++i) {
        game.tree.input().action_press(i % 20 == 0 ? "jump" : "fire");
        game.step();
        game.tree.input().action_release("jump");
    }
    game::BossLevel1* boss = arena() ? arena()->level_boss() : nullptr;
    if (!boss) {
        state.SkipWithError("the fight did not start");
        return;
    }
    boss->stage_2_hp = 1'000'000;
    boss->stage_2_rocket_delay = 0.5;
    while (boss->current_stage != game::BossLevel1::Stages::STAGE_2) {
        boss->take_damage(50, {1, 0});
        game.step();
    }
    game.tree.input().action_press("fire");
    // Past the opening, with the ride and its rockets under way.
    for (int i = 0; i < 60 * 10; ++i) game.step();
    int steps = 0;
    float left = boss->global_position().x;
    float right = left;
    for (auto _ : state) {
        game.step();
        left = std::min(left, boss->global_position().x);
        right = std::max(right, boss->global_position().x);
        // Each ride drops its rockets for a while; a fresh entry keeps them coming.
        if (++steps % 600 == 0) {
            state.PauseTiming();
            boss->enter(boss->idle_state);
            boss->enter(boss->attack_ride_state);
            state.ResumeTiming();
        }
    }
    // The machine really rode across the arena in its second stage.
    if (boss->current_stage != game::BossLevel1::Stages::STAGE_2) state.SkipWithError("the riding stage ended");
    state.counters["ride_span_px"] = right - left;
}
BENCHMARK(BM_Boss1RidingStageStep)->Unit(benchmark::kMicrosecond);

}  // namespace
