#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Decoded sound: float samples in -1..1, mono or interleaved stereo, at its own sample rate.
// A looping stream plays to its end and continues at `loop_begin` (a frame index), so a
// piece with an intro loops only the part after it. Shared between players and the mixer
// thread as std::shared_ptr<const AudioStream>: never changed once shared.
class AudioStream {
public:
    // `samples` holds frames * channels values; channels is 1 or 2 (others are refused: an
    // empty stream results).
    AudioStream(int sample_rate, int channels, std::vector<float> samples, bool loop = false,
                size_t loop_begin = 0);

    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    const std::vector<float>& samples() const { return samples_; }
    bool loop() const { return loop_; }
    size_t loop_begin() const { return loop_begin_; }
    // Length of one pass through the stream, seconds.
    double length_sec() const;
    bool empty() const { return frames_ == 0; }

private:
    int sample_rate_;
    int channels_;
    std::vector<float> samples_;
    size_t frames_;
    bool loop_;
    size_t loop_begin_;
};

}  // namespace engine
