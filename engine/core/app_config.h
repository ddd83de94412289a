#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // "--help" / "--version": print the options or the version and stop.
    bool show_help = false;
    bool show_version = false;
    // Malformed option values, one message each (naming the option): the program must not
    // start with a setting it did not understand.
    std::vector<std::string> errors;
    CommandLine command_line;

    // Reads "--headless", "--quit-after=N" (N >= 0), "--seed=N" (0 .. 2^64-1),
    // "--data-dir=DIR", "--screenshot=FILE", "--scene=KEY", "--help" and "--version". An
    // option given twice takes its last value; options that are neither the engine's nor in
    // `other_options` (the game's switches, "--name" without "=") and repeated options give a
    // warning. Malformed values keep the defaults and add to `errors`.
    static AppConfig from_command_line(const CommandLine& command_line,
                                       const std::vector<std::string_view>& other_options = {});
    // The engine options with one line of explanation each, for "--help".
    static std::string options_help();
};

}  // namespace engine
