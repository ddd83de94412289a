/*
 * Times single steps of a headless boss fight. The setup drives the real game through its own
 * level loading, trigger and damage calls until the second stage is reached, and the benchmark
 * then times game.step() alone, with the clock paused while it counts hazards. The room is reached
 * through the hero's parent level, so nothing can be looked up until a level holding the hero is
 * in the tree. Every wait for the game has a step limit, and a fight that fails to start is
 * reported as an error instead of a timing.
 */
#include <benchmark/benchmark.h>

#include "bench/headless_game.h"
#include "engine/core/scene_tree.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_big_spark.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_room_controller.h"
#include "game/entities/bosses/level_5/arcwright/transformator.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/entities/world/levels/base_level.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/pool_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "game/global/storage.h"

namespace {

// Searches afresh on each call, so it can serve as the polling condition while the level loads; no
// hero, or a parent that is not a BaseLevel, gives null.
game::ArcwrightRoom* yard() {
    game::Player* hero = game::ServiceLocator::player_instance();
    auto* level = hero ? dynamic_cast<game::BaseLevel*>(hero->get_parent()) : nullptr;
    return level ? level->get_node_or_null<game::ArcwrightRoom>("Map/Objects/ArcwrightYard") : nullptr;
}

// Hands shots straight to the transformer without stepping the game, so no simulated time passes
// between hits. It returns early if the pool yields no projectile.
void burst(HeadlessGame& game, game::Transformator& transformer) {
    while (!transformer.is_destroyed()) {
        auto* shot = dynamic_cast<game::Projectile*>(
            game::PoolManager::get().acquire(game::ProjectileWater::SCENE_PATH, game.tree.root()));
        if (!shot) return;
        // Tagged before the hand-over, so the weapon type is already on the shot when
        // catch_projectile receives it.
        shot->set_meta(game::GameNames::TAG_WEAPON_TYPE, static_cast<int>(game::Global::WeaponType::WATERCANNON));
        transformer.catch_projectile(*shot);
    }
}

// Level 5 with the hero standing in Arcwright's yard, the fight begun (its talk already seen)
// and both transformers down; an undying boss and hero. Null when the fight did not start.
game::ArcwrightBoss* stage_two(HeadlessGame& game) {
    game::PlayerData& data = *game::Global::get().player_data;
    data.max_health = data.current_health = 1'000'000;
    // Marked before load_level, so the flag is in place by the time the room's code runs.
    game::Storage::get().mark_cutscene_seen(game::ArcwrightRoomController::ARCWRIGHT_INTRO_SEEN_KEY);
    game::SceneManager::get().load_level("level5");
    // Waits at most 1800 steps for the yard to appear, then always runs 600 more to let the level
    // settle.
    for (int i = 0; i < 60 * 30 && !yard(); ++i) game.step();
    for (int i = 0; i < 60 * 10; ++i) game.step();
    game::ArcwrightRoom* room = yard();
    game::Player* hero = game::ServiceLocator::player_instance();
    if (!room || !hero) return nullptr;
    hero->set_global_position(room->controller()->player_target_left->global_position());
    // Emitting the signal by hand starts the fight without relying on overlap detection; the hero
    // is moved first, so handlers find him already at the target.
    room->controller()->trigger_area_left->body_entered.emit(hero);
    for (int i = 0; i < 60 * 20 && !room->controller()->is_power_on(); ++i) game.step();
    game::ArcwrightBoss* boss = room->boss();
    if (!boss || !room->controller()->is_power_on()) return nullptr;
    boss->current_hp = boss->max_hp = 1'000'000;
    burst(game, *room->transformator(true));
    burst(game, *room->transformator(false));
    return boss;
}

// Counts direct children only, each adding 0 or 1. A null container gives 0, because it is tested
// before the child count is read.
int live(const engine::Node* container) {
    int alive = 0;
    for (int i = 0; container && i < container->get_child_count(); ++i) {
        const engine::Node* child = container->get_child(i);
        alive += dynamic_cast<const game::ArcwrightBigSpark*>(child) || dynamic_cast<const game::ArcwrightLightning*>(child);
    }
    return alive;
}

// One step of level 5 in Arcwright's second stage, from the moment his centre strip is laid: the
// boss hopping, the strip across the road testing the hero, big sparks dropped from the wire, the
// level around them.
void BM_ArcwrightStageTwoStep(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_arcwright");
    game::ArcwrightBoss* boss = stage_two(game);
    if (!boss) {
        state.SkipWithError("the fight did not start");
        return;
    }
    for (int i = 0; i < 60 * 20 && !boss->center_lightning(); ++i) game.step();
    const engine::Node* container = game::SpawnHelper::get_container();
    long alive_sum = 0;
    long steps = 0;
    for (auto _ : state) {
        game.step();
        state.PauseTiming();
        alive_sum += live(container);
        ++steps;
        state.ResumeTiming();
    }
    // Once the boss is dead the steps no longer measure the fight, so the result is flagged.
    if (boss->is_dead) state.SkipWithError("the boss died");
    // Average hazards per timed step: 3000 counted over 1000 steps gives 3.0, and no steps gives 0
    // instead of a division by zero.
    state.counters["hazards_alive"] = steps ? static_cast<double>(alive_sum) / steps : 0.0;
}
BENCHMARK(BM_ArcwrightStageTwoStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
