#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bench/bench_folder.h"
#include "demo/demo_classes.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/headless/headless_window.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "game/game_setup.h"

// The game's services on a tree of their own for a benchmark: the engine's and the demo
// classes registered, a save folder of this run's own under the temporary folder (a bench never
// touches a player's save), a headless window and a clock stepped one 1/60 s frame at a time.
struct HeadlessGame {
    explicit HeadlessGame(const std::string& folder_name) : data_dir(folder_name) {
        engine::register_engine_classes();
        engine::register_demo_classes();
        engine::UserDataDir::init(data_dir.path(), "mekkanaut");
        engine::WindowService::set_instance(&window);
        engine::OS::set_manual_ticks_usec(clock_usec);
        game::start_game(tree, true);
        tree.initialize();
    }
    ~HeadlessGame() {
        engine::WindowService::set_instance(nullptr);
        engine::OS::set_manual_ticks_usec(std::nullopt);
    }
    // One whole frame of one fixed step.
    void step() {
        clock_usec += 1'000'000 / 60;
        engine::OS::set_manual_ticks_usec(clock_usec);
        tree.step_frame();
    }

    // Declared first: the tree, whose save service writes on its way out, goes before it.
    BenchFolder data_dir;
    engine::HeadlessWindow window;
    engine::SceneTree tree;
    uint64_t clock_usec = 1'000'000;
};
