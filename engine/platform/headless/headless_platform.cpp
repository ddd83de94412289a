/*
 * Drives the main loop without a display: start resets the schedule, begin_frame advances or waits
 * for the clock, and shutdown hands OS back its real one.
 */
#include "engine/platform/headless/headless_platform.h"

#include <thread>

#include "engine/core/scene_tree.h"
#include "engine/platform/os/os.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/window_service.h"

namespace engine {

namespace {

constexpr double FRAME_SEC = 1.0 / 60.0;

}  // namespace

bool HeadlessPlatform::start(const AppConfig&) {
    StopSignals::install();
    next_frame_ = std::chrono::steady_clock::now();
    frames_ = 0;
    if (!realtime_) OS::set_manual_ticks_usec(frame_clock_usec(0));
    return true;
}

double HeadlessPlatform::begin_frame() {
    if (!realtime_) {
        // Computed from the frame count, not by adding steps, so rounding never builds up: frame 1
        // reads 16666, frame 3 exactly 50000.
        OS::set_manual_ticks_usec(frame_clock_usec(++frames_));
        return FRAME_SEC;
    }
    next_frame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(FRAME_SEC));
    const auto now = std::chrono::steady_clock::now();
    if (next_frame_ > now) {
        std::this_thread::sleep_until(next_frame_);
    } else {
        // A late frame restarts the schedule from now; otherwise the following frames would run
        // unpaced to catch up.
        next_frame_ = now;
    }
    return FRAME_SEC;
}

void HeadlessPlatform::shutdown() {
    if (!realtime_) OS::set_manual_ticks_usec(std::nullopt);
}

void HeadlessPlatform::poll_events(SceneTree& tree) {
    // A stop signal is the headless window's close.
    if (!StopSignals::take()) return;
    WindowService& window = WindowService::instance();
    // Emitted even when auto-accept is off and the tree keeps running.
    window.close_requested.emit();
    if (window.auto_accept_quit()) tree.quit(0);
}

}  // namespace engine
