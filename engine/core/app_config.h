#pragma once

#include <cstdint>
#include <string>

#include "engine/core/command_line.h"

namespace engine {

// Start-up settings of the program, read from the engine options (before "--").
struct AppConfig {
    // No window, no audio device; frames of exactly 1/60 s run as fast as the CPU allows.
    bool headless = false;
    // Stop after this many frames (negative: run until asked to quit).
    int64_t quit_after_frames = -1;
    // Seed of the tree's random number generator.
    uint64_t seed = 0;
    // User data folder override; empty uses the platform's per-user folder.
    std::string data_dir;
    // Canvas screenshot written when the program stops (with quit_after_frames).
    std::string screenshot_path;
    // A level key or scene path to start on its own.
    std::string scene;
    CommandLine command_line;

    // Reads "--headless", "--quit-after=N", "--seed=N", "--data-dir=DIR", "--screenshot=FILE"
    // and "--scene=KEY"; malformed numbers keep the defaults with a warning.
    static AppConfig from_command_line(const CommandLine& command_line);
};

}  // namespace engine
