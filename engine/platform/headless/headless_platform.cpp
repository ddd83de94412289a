#include "engine/platform/headless/headless_platform.h"

#include <atomic>
#include <csignal>
#include <thread>

#include "engine/core/scene_tree.h"
#include "engine/platform/os/os.h"

namespace engine {

namespace {

constexpr double FRAME_SEC = 1.0 / 60.0;
std::atomic<bool> g_stop_requested{false};

void on_stop_signal(int) { g_stop_requested = true; }

}  // namespace

bool HeadlessPlatform::start(const AppConfig&) {
    g_stop_requested = false;
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    next_frame_ = std::chrono::steady_clock::now();
    frames_ = 0;
    if (!realtime_) OS::set_manual_ticks_usec(frame_clock_usec(0));
    return true;
}

double HeadlessPlatform::begin_frame() {
    if (!realtime_) {
        OS::set_manual_ticks_usec(frame_clock_usec(++frames_));
        return FRAME_SEC;
    }
    next_frame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(FRAME_SEC));
    const auto now = std::chrono::steady_clock::now();
    if (next_frame_ > now) {
        std::this_thread::sleep_until(next_frame_);
    } else {
        next_frame_ = now;
    }
    return FRAME_SEC;
}

void HeadlessPlatform::shutdown() {
    if (!realtime_) OS::set_manual_ticks_usec(std::nullopt);
}

void HeadlessPlatform::poll_events(SceneTree& tree) {
    if (g_stop_requested) tree.quit(0);
}

}  // namespace engine
