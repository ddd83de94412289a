#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double RELEASE_SNAP = 1e-4;
}  // namespace

PeakLimiter::PeakLimiter(int sample_rate) { set_sample_rate(sample_rate); }

void PeakLimiter::set_sample_rate(int sample_rate) {
    const double rate = double(std::max(sample_rate, 1));
    window_ = std::max<size_t>(1, size_t(std::lround(LOOKAHEAD_SEC * rate)));
    release_coefficient_ = 1.0 - std::exp(-1.0 / (RELEASE_SEC * rate));
    delay_.assign(2 * window_, 0.0f);
    released_gains_.assign(window_, 1.0f);
    min_frames_.assign(window_ + 1, 0);
    min_gains_.assign(window_ + 1, 1.0f);
    reset();
}

void PeakLimiter::reset() {
    std::fill(delay_.begin(), delay_.end(), 0.0f);
    std::fill(released_gains_.begin(), released_gains_.end(), 1.0f);
    released_sum_ = double(window_);
    released_ = 1.0;
    min_front_ = 0;
    min_count_ = 0;
    frame_ = 0;
    current_gain_ = 1.0f;
}

void PeakLimiter::process(float* stereo, size_t frames) {
    const size_t ring = min_frames_.size();
    const double inverse_window = 1.0 / double(window_);
    for (size_t k = 0; k < frames; ++k) {
        float* sample = stereo + 2 * k;
        const float peak = std::max(std::fabs(sample[0]), std::fabs(sample[1]));
        const float wanted = peak > CEILING ? CEILING / peak : 1.0f;

        // Sliding minimum: drop requests that are no smaller than this one, and the one that
        // left the window.
        while (min_count_ > 0 && min_gains_[(min_front_ + min_count_ - 1) % ring] >= wanted) --min_count_;
        const size_t back = (min_front_ + min_count_) % ring;
        min_frames_[back] = frame_;
        min_gains_[back] = wanted;
        ++min_count_;
        if (min_frames_[min_front_] + window_ <= frame_) {
            min_front_ = (min_front_ + 1) % ring;
            --min_count_;
        }
        const double held = min_gains_[min_front_];

        // Down at once, up by the release (snapping home once within 0.001 dB, which an
        // exponential never reaches); never above what the window holds.
        if (held < released_ || held - released_ < RELEASE_SNAP) {
            released_ = held;
        } else {
            released_ += (held - released_) * release_coefficient_;
        }
        const size_t slot = size_t(frame_ % window_);
        const float released = float(released_);
        released_sum_ += double(released) - double(released_gains_[slot]);
        released_gains_[slot] = released;
        // Summed afresh once a window, so rounding never builds up over a long run.
        if (slot == window_ - 1) {
            released_sum_ = 0.0;
            for (float g : released_gains_) released_sum_ += double(g);
        }
        const float gain = std::min(1.0f, float(released_sum_ * inverse_window));

        delay_[2 * slot] = sample[0];
        delay_[2 * slot + 1] = sample[1];
        const size_t oldest = (slot + 1) % window_;
        sample[0] = delay_[2 * oldest] * gain;
        sample[1] = delay_[2 * oldest + 1] * gain;
        current_gain_ = gain;
        ++frame_;
    }
}

}  // namespace engine
