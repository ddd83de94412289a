#include <benchmark/benchmark.h>

#include "bench/headless_game.h"
#include "engine/input/input.h"
#include "game/entities/bosses/level_3/boss_level_3.h"
#include "game/entities/bosses/level_3/boss_level_3_bomb.h"
#include "game/entities/bosses/level_3/helicopter_rescue.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_3_boss.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace {

game::Level3Boss* arena() {
    game::Player* hero = game::ServiceLocator::player_instance();
    return hero ? dynamic_cast<game::Level3Boss*>(hero->get_parent()) : nullptr;
}

int live_bombs() {
    int alive = 0;
    if (engine::Node* container = game::SpawnHelper::get_container()) {
        for (engine::Node* child : container->get_children()) alive += dynamic_cast<game::BossLevel3Bomb*>(child) ? 1 : 0;
    }
    return alive;
}

// One step of the chase in phase 2: the road scrolling the hero, three floor segments and the
// skyline, the truck lobbing bombs that drift, rest and roll back into it, the rescue helicopter
// hovering with its medkit, and the hero firing his laser at the truck.
void BM_Boss3ChaseStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_boss3_chase");
    game::PlayerData& data = *game::Global::get().player_data;
    data.max_health = data.current_health = 1'000'000;
    game::SceneManager::get().load_level(game::Level3Boss::MAP_KEY);
    for (int i = 0; i < 60 * 60 && !arena(); ++i) game.step();
    if (arena()) arena()->debug_helicopter_rescue_on_start = true;
    for (int i = 0; i < 60 * 60 && !(arena() && arena()->battle_running()); ++i) game.step();
    game::BossLevel3* truck = arena() ? arena()->level_boss() : nullptr;
    if (!truck) {
        state.SkipWithError("the chase did not start");
        return;
    }
    // A truck that lasts: into phase 2 at once, then bombs back to back.
    truck->max_hp = 1'000'000;
    truck->current_hp = truck->max_hp;
    truck->attack_delay = truck->min_attack_delay = 0.4;
    truck->take_damage(truck->max_hp / 2, {1, 0});
    game.tree.input().action_press("fire");
    game.tree.input().action_press("left");
    for (int i = 0; i < 60 * 12; ++i) game.step();
    auto* rescue = dynamic_cast<game::HelicopterRescue*>(arena()->helicopter());
    long bombs = 0;
    long hovering = 0;
    long steps = 0;
    for (auto _ : state) {
        game.step();
        state.PauseTiming();
        bombs += live_bombs();
        hovering += rescue && arena()->helicopter() && rescue->is_hovering() ? 1 : 0;
        ++steps;
        state.ResumeTiming();
    }
    if (truck->is_dead || truck->phase != game::BossLevel3::Phase::PHASE_2) state.SkipWithError("the truck left phase 2");
    if (!(arena()->drift_speed() > 0)) state.SkipWithError("the road stood still");
    state.counters["bombs_alive"] = steps ? static_cast<double>(bombs) / steps : 0.0;
    state.counters["helicopter_share"] = steps ? static_cast<double>(hovering) / steps : 0.0;
}
BENCHMARK(BM_Boss3ChaseStep)->Unit(benchmark::kMicrosecond);

}  // namespace
