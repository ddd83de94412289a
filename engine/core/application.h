#pragma once

#include <functional>
#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/platform/platform.h"

namespace engine {

// Owns the tree and the platform backend and runs the main loop.
class Application {
public:
    // Starts from settings read with AppConfig::from_command_line (whose errors the caller
    // has reported: run() refuses to start with any).
    explicit Application(AppConfig config);
    // Reads the settings from the engine options.
    explicit Application(const CommandLine& command_line);
    ~Application();

    const AppConfig& config() const { return config_; }
    SceneTree& tree() { return tree_; }
    Platform* platform() const { return platform_.get(); }
    // Chooses the backend before run(); without one, run() uses the headless backend.
    void set_platform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }

    // Starts the platform, lets `setup` fill the root (services first, then the main scene),
    // makes the tree enter and become ready, and runs frames until a quit request or the
    // configured frame count. Returns the exit code (in the browser the page keeps running and
    // this never returns: see Platform::run_loop).
    int run(const std::function<void(Application&)>& setup);
    uint64_t frames_run() const { return frames_run_; }

    // Emitted after the last frame, before the platform closes (screenshots, final saves).
    Signal<> about_to_quit;

private:
    // One frame: pacing, events, the tree's iteration, presenting. False when the loop ends.
    bool run_frame();
    // After the last frame: about_to_quit, then the platform closes. Returns the exit code.
    int finish();

    AppConfig config_;
    SceneTree tree_;
    std::unique_ptr<Platform> platform_;
    uint64_t frames_run_ = 0;
};

}  // namespace engine
