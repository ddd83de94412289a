#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "demo/demo_classes.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/headless/headless_window.h"
#include "engine/platform/os/os.h"
#include "engine/platform/window_service.h"
#include "game/game_setup.h"

// The game's services on a tree of their own for a benchmark: the engine's and the demo
// classes registered, a save folder of its own under the temporary folder (a bench never
// touches a player's save), a headless window and a clock stepped one 1/60 s frame at a time.
struct HeadlessGame {
    explicit HeadlessGame(const std::string& folder_name) {
        engine::register_engine_classes();
        engine::register_demo_classes();
        const std::string data_dir = (std::filesystem::temp_directory_path() / folder_name).string();
        std::filesystem::remove_all(data_dir);
        std::filesystem::create_directories(data_dir);
        engine::UserDataDir::init(data_dir, "mekkanaut");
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

    engine::HeadlessWindow window;
    engine::SceneTree tree;
    uint64_t clock_usec = 1'000'000;
};
