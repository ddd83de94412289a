#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_block_renderer.h"

namespace engine {

// Decoded sound: float samples in -1..1, mono or interleaved stereo, at its own sample rate.
// A looping stream plays to its end and continues at `loop_begin` (a frame index), so a
// piece with an intro loops only the part after it. Shared between players and the mixer
// thread as std::shared_ptr<const AudioStream>: what it sounds like never changes once shared.
//
// Synthesized sounds need not exist as samples before they play:
// - a deferred stream is rendered whole by prepare() or the first time its samples are read
//   (a player starting it on a mixing output); made with its length, it tells its length and
//   loop without rendering, otherwise their first question renders it too: short effects;
// - a streamed stream knows its length up front and is rendered block by block as the mixer
//   reaches it, into one buffer that later passes of a loop read again: long music, which a
//   headless run (no mixing) never renders at all.
// Rendering is guarded by the stream's own lock; frames once rendered are never written again,
// so readers of them take no lock.
class AudioStream {
public:
    // Frames a streamed stream renders at a time, ahead of what the mixer needs.
    static constexpr size_t STREAM_BLOCK_FRAMES = 4096;

    // A stream of ready samples: `samples` holds frames * channels values; channels is 1 or 2
    // (others are refused: an empty stream results).
    AudioStream(int sample_rate, int channels, std::vector<float> samples, bool loop = false,
                size_t loop_begin = 0);
    // A deferred stream: `render` gives the samples on first use (loop from frame 0).
    AudioStream(int sample_rate, int channels, bool loop, std::function<std::vector<float>()> render);
    // A deferred stream of a known length: `render` must give `frames` frames (what it gives is
    // cut or padded with silence to that).
    AudioStream(int sample_rate, int channels, size_t frames, bool loop, std::function<std::vector<float>()> render);
    // A streamed stream of `frames` frames, rendered by `renderer` as playback reaches them.
    AudioStream(int sample_rate, int channels, size_t frames, bool loop, size_t loop_begin,
                std::unique_ptr<AudioBlockRenderer> renderer);
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    size_t frames() const;
    // Every sample (renders whatever is not rendered yet).
    const std::vector<float>& samples() const;
    // The samples with at least frames [0, end_frame) rendered (clamped to the stream's
    // length). The mixer's way in: it renders only as far as it reads.
    const float* samples_through(size_t end_frame) const;
    bool loop() const;
    size_t loop_begin() const;
    // Length of one pass through the stream, seconds.
    double length_sec() const;
    bool empty() const { return frames() == 0; }
    // Frames rendered so far (all of them for a stream of ready samples).
    size_t rendered_frames() const { return rendered_.load(std::memory_order_acquire); }
    // Renders a deferred stream now, so that no later play pays for it (nothing for others).
    void prepare() const { render_deferred(); }

private:
    // Renders a deferred stream whole, once.
    void render_deferred() const;
    void validate_channels();

    int sample_rate_;
    int channels_;
    mutable std::vector<float> samples_;
    // samples_.data(), fixed before the first frame is published (streamed streams reserve
    // their whole length, so rendering more never moves it).
    mutable const float* data_ = nullptr;
    mutable size_t frames_ = 0;
    mutable bool loop_;
    mutable size_t loop_begin_ = 0;

    mutable std::mutex render_mutex_;
    // Frames of samples_ that hold their final values; published after they are written.
    mutable std::atomic<size_t> rendered_{0};
    // Set once a deferred stream has rendered (ready and streamed streams start with it set).
    mutable std::atomic<bool> sized_{true};
    // The length and loop are fixed from the start (all but a deferred stream made without
    // its length).
    bool length_known_ = true;
    mutable std::function<std::vector<float>()> deferred_;
    mutable std::unique_ptr<AudioBlockRenderer> renderer_;
};

}  // namespace engine
