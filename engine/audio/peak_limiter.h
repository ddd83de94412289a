#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A look-ahead peak limiter for interleaved stereo: no sample leaves it above `CEILING`.
//
// The signal is delayed by the look-ahead (1 ms). Each frame asks for the gain that would bring
// its louder channel to the ceiling (1 when it is below); the gain applied is the smallest such
// request over the look-ahead window, eased back up with an exponential release, then averaged
// over the window. Every gain averaged for a frame leaving the delay is at most what that frame
// asked for, so it cannot exceed the ceiling, and the gain changes smoothly instead of clicking.
// Below the ceiling the gain is exactly 1 and the signal passes unchanged, only delayed.
// Cost per frame: a few comparisons, one division when limiting, no allocation.
class PeakLimiter {
public:
    // Highest sample level that leaves the limiter: -1 dBFS.
    static constexpr float CEILING = 0.891251f;
    static constexpr double LOOKAHEAD_SEC = 0.001;
    static constexpr double RELEASE_SEC = 0.08;

    explicit PeakLimiter(int sample_rate = 48000);

    // Sizes the look-ahead for a sample rate and forgets the signal held so far.
    void set_sample_rate(int sample_rate);
    // Forgets the signal held so far (the delay line empties, the gain returns to 1).
    void reset();
    // Limits `frames` stereo frames in place; the output lags the input by latency_frames().
    void process(float* stereo, size_t frames);
    size_t latency_frames() const { return window_ - 1; }
    // The gain applied to the last frame processed (1: not limiting). Diagnostics, tests.
    float current_gain() const { return current_gain_; }

private:
    // Frames of the look-ahead window (>= 1).
    size_t window_ = 1;
    double release_coefficient_ = 1.0;
    // The last window_ input frames, interleaved; slot = frame index % window_.
    std::vector<float> delay_;
    // The released gains of the last window_ frames and their sum (the moving average).
    std::vector<float> released_gains_;
    double released_sum_ = 0.0;
    // Kept in double: the release's tiny steps near 1 would stall in single precision.
    double released_ = 1.0;
    // Sliding minimum of the requested gains over the window: a ring of (frame, gain) with
    // rising gains from front to back.
    std::vector<uint64_t> min_frames_;
    std::vector<float> min_gains_;
    size_t min_front_ = 0;
    size_t min_count_ = 0;
    uint64_t frame_ = 0;
    float current_gain_ = 1.0f;
};

}  // namespace engine
