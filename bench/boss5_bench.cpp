#include <memory>

#include <benchmark/benchmark.h>

#include "bench/headless_game.h"
#include "engine/input/input.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_boss.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_5_boss.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace {

game::Level5Boss* arena() {
    game::Player* hero = game::ServiceLocator::player_instance();
    return hero ? dynamic_cast<game::Level5Boss*>(hero->get_parent()) : nullptr;
}

// Runs the game until `done` holds, at most `max_steps` steps.
template <class Done>
bool step_until(HeadlessGame& game, Done done, int max_steps) {
    for (int i = 0; i < max_steps && !done(); ++i) game.step();
    return done();
}

constexpr double ROBOT_DRIFT_SPEED = 6.0;

// A bomb thrown from above the arena's centre at the hero.
void throw_bomb(const game::Player& hero) {
    auto made = engine::SceneRegistry::instance().instantiate(game::GrimshankBomb::SCENE_PATH);
    auto* bomb = dynamic_cast<game::GrimshankBomb*>(made.get());
    engine::Node* parent = game::SpawnHelper::get_container();
    if (!bomb || !parent) return;
    made.release();
    parent->add_child(std::unique_ptr<game::GrimshankBomb>(bomb));
    bomb->set_global_position({128, 120});
    bomb->throw_to_target(hero.global_position());
}

// One step of the chainsaw run with the robots coming up to four at a time, a bomb in the air
// most of the time and the girder still hanging (its burst skipped: it keeps descending,
// catching shots and testing its spikes), the hero firing his laser.
void BM_Boss5RunStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_boss5_run");
    game::Global::get().player_data->max_health = 1'000'000;
    game::SceneManager::get().load_level(game::Level5Boss::MAP_KEY);
    // The intro dialog pages on with confirms.
    for (int i = 0; i < 60 * 60 && !(arena() && arena()->battle_running()); ++i) {
        if (i % 10 == 0) game.tree.input().action_press("jump");
        game.step();
        game.tree.input().action_release("jump");
    }
    game::Level5Boss* level = arena();
    game::GrimshankBoss* boss = level ? level->level_boss() : nullptr;
    if (!boss || !level->girder) {
        state.SkipWithError("the fight did not start");
        return;
    }
    boss->current_hp = boss->max_hp = 1'000'000;
    boss->fast_test = true;
    step_until(game, [&] { return boss->combat_on(); }, 60 * 10);
    boss->take_damage(1, {1, 0});
    boss->fast_test = false;
    if (!step_until(game, [&] { return level->girder->is_active(); }, 60 * 15)) {
        state.SkipWithError("the lever was not pulled");
        return;
    }
    level->girder->destroyed.emit();
    // The robots drift in slowly, so that four stay in the air instead of bursting on the hero.
    auto slow_robots = [&] {
        for (game::Tavrok* robot : boss->robots()) robot->speed = ROBOT_DRIFT_SPEED;
    };
    if (!step_until(game, [&] { slow_robots(); return boss->running() && boss->robots().size() == 4; }, 60 * 15)) {
        state.SkipWithError("the run did not fill up with robots");
        return;
    }
    game.tree.input().action_press("fire");
    long robots_sum = 0;
    long steps = 0;
    for (auto _ : state) {
        game.step();
        state.PauseTiming();
        if (steps % 45 == 0) throw_bomb(*game::ServiceLocator::player_instance());
        slow_robots();
        robots_sum += static_cast<long>(boss->robots().size());
        ++steps;
        state.ResumeTiming();
    }
    if (boss->is_dead || !boss->running()) state.SkipWithError("the run ended");
    state.counters["robots_alive"] = steps ? static_cast<double>(robots_sum) / steps : 0.0;
}
BENCHMARK(BM_Boss5RunStep)->Unit(benchmark::kMicrosecond);

}  // namespace
