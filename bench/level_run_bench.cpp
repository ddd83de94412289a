#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <time.h>

#include "bench/bench_folder.h"
#include "demo/demo_classes.h"
#include "engine/core/application.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/user_data_dir.h"
#include "game/entities/player/player.h"
#include "game/game_classes.h"
#include "game/game_setup.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/world/recorded_level_runs.h"

namespace {

// This thread's processor time, s: the machine is shared, so wall time mostly measures the others.
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

using game::testing::RecordedLevelRun;

constexpr int MAX_FRAMES = 60 * 300;
constexpr int BOSS_LEVEL_FRAMES = 60;

struct Playthrough {
    int frames = 0;
    int steps = 0;               // frames of the level with the hero in it
    double seconds = 0;          // the whole run, loading included (processor time)
    double wall_seconds = 0;
    double step_seconds = 0;     // the sum over `steps` (processor time)
    double worst_step_seconds = 0;
    bool boss_level_loaded = false;
};

// A level played headless through the real main loop from its recorded input script (the one
// level_run_test replays), timing every frame.
Playthrough play(const RecordedLevelRun& level, const engine::InputScript& script) {
    const BenchFolder data_dir("mekkanaut_bench_" + std::string(level.level));
    engine::UserDataDir::init(data_dir.path(), "mekkanaut");

    Playthrough result;
    engine::Application app(engine::CommandLine({"--headless", "--scene=" + std::string(level.level), "--seed=7"}));
    app.tree().input().set_feed(&script);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point wall_start = Clock::now();
    const double start = thread_seconds();
    double last = start;
    bool last_was_step = false;
    int boss_frames = 0;
    app.tree().process_frame.connect([&] {
        const double now = thread_seconds();
        // The time since the last call is the frame before this one.
        if (last_was_step) {
            const double seconds = now - last;
            result.step_seconds += seconds;
            result.worst_step_seconds = std::max(result.worst_step_seconds, seconds);
            ++result.steps;
        }
        last = now;
        ++result.frames;
        game::SceneManager* scenes = game::SceneManager::instance();
        last_was_step = scenes && !scenes->is_loading && scenes->current_level != level.boss_level &&
                        game::ServiceLocator::player_instance();
        if (scenes && scenes->current_level == level.boss_level && !scenes->is_loading) {
            result.boss_level_loaded = true;
            if (++boss_frames > BOSS_LEVEL_FRAMES) app.tree().quit();
        }
        if (result.frames >= MAX_FRAMES) app.tree().quit();
    });
    app.run([](engine::Application& a) { game::setup(a); });
    result.seconds = thread_seconds() - start;
    result.wall_seconds = std::chrono::duration<double>(Clock::now() - wall_start).count();
    app.tree().input().set_feed(nullptr);
    return result;
}

// The whole recorded playthrough once an iteration: its throughput in frames per second, and the
// mean and worst frame (one physics step) while the hero walks the level's route, in this thread's
// processor time; wall_fps is the same run by the wall clock.
void BM_RecordedLevelRun(benchmark::State& state, const RecordedLevelRun& level) {
    engine::register_engine_classes();
    engine::register_demo_classes();
    game::register_game_classes();
    const auto script = engine::InputScript::load_file(game::testing::recorded_run_script_path(level));
    if (!script) {
        state.SkipWithError("the recorded run could not be read");
        return;
    }
    Playthrough total;
    for (auto _ : state) {
        const Playthrough run = play(level, *script);
        if (!run.boss_level_loaded) {
            state.SkipWithError("the recorded run did not reach the boss level");
            return;
        }
        total.frames += run.frames;
        total.steps += run.steps;
        total.seconds += run.seconds;
        total.wall_seconds += run.wall_seconds;
        total.step_seconds += run.step_seconds;
        total.worst_step_seconds = std::max(total.worst_step_seconds, run.worst_step_seconds);
    }
    state.counters["frames_per_run"] = static_cast<double>(total.frames) / static_cast<double>(state.iterations());
    state.counters["fps"] = static_cast<double>(total.frames) / total.seconds;
    state.counters["wall_fps"] = static_cast<double>(total.frames) / total.wall_seconds;
    state.counters["mean_step_us"] = total.steps ? 1e6 * total.step_seconds / total.steps : 0;
    state.counters["worst_step_us"] = 1e6 * total.worst_step_seconds;
}

// One benchmark a recorded level: BM_RecordedLevelRun/level1, ...
const bool registered = [] {
    for (const RecordedLevelRun& level : game::testing::RECORDED_LEVEL_RUNS) {
        benchmark::RegisterBenchmark(("BM_RecordedLevelRun/" + std::string(level.level)).c_str(), BM_RecordedLevelRun, level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace
