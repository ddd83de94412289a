#pragma once

#include <chrono>

#include "engine/platform/platform.h"

namespace engine {

// Runs without window or audio. Each frame covers exactly one fixed step of 1/60 s; frames
// follow each other as fast as possible unless `realtime` paces them to the wall clock.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(bool realtime = false) : realtime_(realtime) {}

    bool start(const AppConfig& config) override;
    double begin_frame() override;
    void poll_events(SceneTree& tree) override;
    void end_frame(SceneTree&) override {}
    void shutdown() override {}
    bool is_headless() const override { return true; }

private:
    bool realtime_;
    std::chrono::steady_clock::time_point next_frame_;
};

}  // namespace engine
