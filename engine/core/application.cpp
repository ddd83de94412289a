/*
 * Drives the program from start-up to exit code. run() refuses unusable options, starts the
 * platform, lets `setup` fill the tree and initializes it, then hands run_frame and finish to the
 * platform's loop.
 */
#include "engine/core/application.h"

#include <fmt/ranges.h>

#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/platform/headless/headless_platform.h"

namespace engine {

Application::Application(const CommandLine& command_line)
    : Application(AppConfig::from_command_line(command_line)) {}

Application::Application(AppConfig config) : config_(std::move(config)) {
    // Seeded before run() calls `setup`, so random numbers drawn there already follow the
    // configured seed.
    tree_.rng().set_seed(config_.seed);
}

Application::~Application() = default;

int Application::run(const std::function<void(Application&)>& setup) {
    if (!config_.errors.empty()) {
        error("the options are not usable: {}", fmt::join(config_.errors, "; "));
        return 2;
    }
    if (!platform_) platform_ = std::make_unique<HeadlessPlatform>(!config_.headless);
    if (!platform_->start(config_)) {
        error("the platform could not start");
        return 1;
    }
    if (setup) setup(*this);
    tree_.initialize();
    startup_trace("tree ready");
    int exit_code = 0;
    platform_->run_loop([this] { return run_frame(); },
                        [this, &exit_code] { exit_code = finish(); });
    return exit_code;
}

bool Application::run_frame() {
    if (tree_.quit_requested()) return false;
    // Tested before the frame, so a limit of 0 runs none. The sign test comes first because -1
    // would turn into a huge unsigned count.
    if (config_.quit_after_frames >= 0 && frames_run_ >= static_cast<uint64_t>(config_.quit_after_frames)) {
        return false;
    }
    const double delta = platform_->begin_frame();
    platform_->poll_events(tree_);
    // A quit that arrives with the events ends the loop before the tree steps, and this frame is
    // not counted.
    if (tree_.quit_requested()) return false;
    tree_.iteration(delta);
    platform_->end_frame(tree_);
    if (++frames_run_ == 1) startup_trace("first frame finished");
    return true;
}

int Application::finish() {
    // Emitted before the shutdown so that handlers can still use the platform.
    about_to_quit.emit();
    platform_->shutdown();
    return tree_.exit_code();
}

}  // namespace engine
