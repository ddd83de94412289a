#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/headless_game.h"
#include "engine/core/weak_ref.h"
#include "engine/input/input.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/entities/enemy/thrown_object.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace {

template <class Kind>
Kind* spawn(const char* scene, engine::Vec2 at) {
    auto made = engine::SceneRegistry::instance().instantiate(scene);
    auto* kind = dynamic_cast<Kind*>(made.get());
    if (!kind) return nullptr;
    made.release();
    return dynamic_cast<Kind*>(game::add_thrown_object(std::unique_ptr<engine::Node2D>(kind), at));
}

// One step of the last fight's props around the armoured hero, who fires his laser up at the
// spike girder coming down over him: the girder's spikes, descent and shot sweep, four Tavrok
// robots flying at him (each one that blows up replaced at once) and a bomb always in the air.
void BM_GrimshankPropsStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_grimshank_props");
    game::PlayerData& data = *game::Global::get().player_data;
    data.max_health = data.current_health = 1'000'000;
    game::SceneManager::get().load_level("level5");
    for (int i = 0; i < 60 * 10 && !game::ServiceLocator::player_instance(); ++i) game.step();
    game::Player* hero = game::ServiceLocator::player_instance();
    if (!hero) {
        state.SkipWithError("no hero");
        return;
    }
    hero->state_machine->change_state(hero->state_machine->tolvin_to_mekk_state);
    for (int i = 0; i < 60 * 3; ++i) game.step();
    const engine::Vec2 at = hero->global_position();
    game::SpikeGirder* girder = spawn<game::SpikeGirder>(game::SpikeGirder::SCENE_PATH, at + engine::Vec2(0, -150));
    if (!girder) {
        state.SkipWithError("no girder");
        return;
    }
    girder->max_hp = 1e9;
    girder->max_descent = 100;
    girder->arm_spikes(false);
    girder->start();
    // Aiming up, at the girder.
    game.tree.input().action_press("up");
    std::vector<engine::WeakRef<game::Tavrok>> robots(4);
    engine::WeakRef<game::GrimshankBomb> bomb;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < robots.size(); ++i) {
            if (robots[i].get() && !robots[i]->is_exploded()) continue;
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            robots[i] = spawn<game::Tavrok>(game::Tavrok::SCENE_PATH, at + engine::Vec2(side * (140 + 10 * i), -40));
        }
        if (!bomb.get() || bomb->is_exploded()) {
            bomb = spawn<game::GrimshankBomb>(game::GrimshankBomb::SCENE_PATH, at + engine::Vec2(100, -60));
            if (bomb.get()) bomb->throw_to_target(at + engine::Vec2(60, 0));
        }
        // Fire tapped: pressed for four steps, released for four.
        if (steps % 8 == 0) game.tree.input().action_press("fire");
        if (steps % 8 == 4) game.tree.input().action_release("fire");
        ++steps;
        state.ResumeTiming();
        game.step();
    }
}
BENCHMARK(BM_GrimshankPropsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
