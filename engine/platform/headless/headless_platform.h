#pragma once

#include <chrono>
#include <cstdint>

#include "engine/platform/platform.h"

namespace engine {

// Runs without window or audio. Each frame covers exactly one fixed step of 1/60 s; frames
// follow each other as fast as possible unless `realtime` paces them to the wall clock.
// Without `realtime` the monotonic clock (OS::ticks_msec/usec) is the frame clock: it starts at
// 0 and advances exactly 1/60 s per frame, so a run gives the same results on any machine under
// any load. With `realtime` it stays the wall clock.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(bool realtime = false) : realtime_(realtime) {}

    // The frame clock's reading after `frames` frames, in microseconds.
    static uint64_t frame_clock_usec(uint64_t frames) { return frames * 1'000'000 / 60; }

    bool start(const AppConfig& config) override;
    double begin_frame() override;
    void poll_events(SceneTree& tree) override;
    void end_frame(SceneTree&) override {}
    void shutdown() override;
    bool is_headless() const override { return true; }

private:
    bool realtime_;
    std::chrono::steady_clock::time_point next_frame_;
    uint64_t frames_ = 0;
};

}  // namespace engine
