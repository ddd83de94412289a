#include <benchmark/benchmark.h>

#include "bench/headless_game.h"
#include "engine/input/input.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_weapon_controller.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/global/camera_manager.h"
#include "game/global/pool_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace {

constexpr int LIVE_PROJECTILES = 150;

// One frame of exactly one physics step in test_level with the armoured hero standing in the
// target room and 150 projectiles in flight around him: half water droplets, half lasers,
// each sent off again from near the hero as soon as its use ends.
void BM_ArmouredHeroWith150Projectiles(benchmark::State& state) {
    HeadlessGame game("mekkanaut_bench_weapons");
    game::SceneManager::instance()->load_level("test_level");
    for (int i = 0; i < 60 * 20 && !game::ServiceLocator::player_instance(); ++i) game.step();
    game::Player* hero = game::ServiceLocator::player_instance();
    if (!hero) {
        state.SkipWithError("the hero was not placed");
        return;
    }
    game::CameraManager::instance()->current_camera = nullptr;
    hero->set_global_position({1340, 207});
    hero->current_form = game::Player::Form::MEKK;
    hero->state_machine->change_state(hero->state_machine->mekk_idle_state);
    for (int i = 0; i < 60; ++i) game.step();

    game::PoolManager& pools = game::PoolManager::get();
    std::vector<game::Projectile*> flying(LIVE_PROJECTILES, nullptr);
    std::vector<int> uses(LIVE_PROJECTILES, 0);
    int launched = 0;
    const auto launch = [&](size_t slot) {
        const bool water = slot % 2 == 0;
        auto* shot = dynamic_cast<game::Projectile*>(
            pools.acquire(water ? game::ProjectileWater::SCENE_PATH : game::ProjectileLaser::SCENE_PATH,
                          game::SpawnHelper::get_container()));
        const float height = 150.0f + static_cast<float>((launched * 7) % 50);
        const float side = launched % 3 == 0 ? -1.0f : 1.0f;
        shot->init(1, water ? 120.0f : 200.0f, {side, 0}, false);
        shot->set_global_position({1350.0f, height});
        shot->prepare_for_use();
        flying[slot] = shot;
        uses[slot] = shot->use_count();
        ++launched;
    };
    for (size_t i = 0; i < flying.size(); ++i) launch(i);
    for (auto _ : state) {
        game.step();
        for (size_t i = 0; i < flying.size(); ++i) {
            // A use has ended once the instance is spent or was handed out again.
            if (flying[i]->is_destroyed || flying[i]->use_count() != uses[i]) launch(i);
        }
    }
    state.counters["launched"] = launched;
}
BENCHMARK(BM_ArmouredHeroWith150Projectiles)->Unit(benchmark::kMicrosecond);

}  // namespace
