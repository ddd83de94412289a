/*
 * Holds a sound's samples and controls when they are rendered. The constructors set up ready,
 * deferred or streamed streams; unsupported channels or a missing render source leave an empty
 * stream that does not loop. samples_through() serves them all: it first renders a deferred
 * stream, then extends a streamed one under render_mutex_. Samples and data_ are written before
 * rendered_ or sized_ is stored with release order, so a reader that sees the new value may read
 * them without the lock.
 */
#include "engine/audio/audio_stream.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

int checked_rate(int sample_rate) {
    if (sample_rate > 0) return sample_rate;
    warning("audio stream: sample rate {} is invalid; 48000 used", sample_rate);
    return 48000;
}

}  // namespace

AudioStream::AudioStream(int sample_rate, int channels, std::vector<float> samples, bool loop,
                         size_t loop_begin)
    : sample_rate_(checked_rate(sample_rate)), channels_(channels), samples_(std::move(samples)), loop_(loop) {
    validate_channels();
    // Drops an incomplete last frame: 7 stereo values give 3 frames. validate_channels() must run
    // first, as it rules out division by zero.
    frames_ = samples_.size() / size_t(channels_);
    samples_.resize(frames_ * size_t(channels_));
    loop_begin_ = loop_begin < frames_ ? loop_begin : 0;
    if (frames_ == 0) loop_ = false;
    data_ = samples_.data();
    rendered_.store(frames_, std::memory_order_release);
}

AudioStream::AudioStream(int sample_rate, int channels, bool loop, std::function<std::vector<float>()> render)
    : sample_rate_(checked_rate(sample_rate)), channels_(channels), loop_(loop), deferred_(std::move(render)) {
    validate_channels();
    if (!deferred_) {
        loop_ = false;
        return;
    }
    length_known_ = false;
    sized_.store(false, std::memory_order_release);
}

AudioStream::AudioStream(int sample_rate, int channels, size_t frames, bool loop,
                         std::function<std::vector<float>()> render)
    : sample_rate_(checked_rate(sample_rate)), channels_(channels), frames_(frames), loop_(loop), deferred_(std::move(render)) {
    // validate_channels() changes the count to 1 but leaves frames_ alone, so comparing with the
    // asked count is how a refusal is noticed.
    const int asked_channels = channels_;
    validate_channels();
    if (channels_ != asked_channels || !deferred_) {
        frames_ = 0;
        deferred_ = nullptr;
    }
    // sized_ stays true on this path, so render_deferred() never calls the emptied function.
    if (frames_ == 0) {
        loop_ = false;
        deferred_ = nullptr;
        return;
    }
    sized_.store(false, std::memory_order_release);
}

AudioStream::AudioStream(int sample_rate, int channels, size_t frames, bool loop, size_t loop_begin,
                         std::unique_ptr<AudioBlockRenderer> renderer)
    : sample_rate_(checked_rate(sample_rate)),
      channels_(channels),
      frames_(frames),
      loop_(loop),
      renderer_(std::move(renderer)) {
    const int asked_channels = channels_;
    validate_channels();
    if (channels_ != asked_channels || !renderer_) {
        frames_ = 0;
        renderer_.reset();
    }
    loop_begin_ = loop_begin < frames_ ? loop_begin : 0;
    if (frames_ == 0) loop_ = false;
}

void AudioStream::validate_channels() {
    if (channels_ == 1 || channels_ == 2) return;
    warning("audio stream: {} channels are not supported (mono or stereo only)", channels_);
    channels_ = 1;
    samples_.clear();
    deferred_ = nullptr;
}

void AudioStream::render_deferred() const {
    if (sized_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(render_mutex_);
    // Another thread may have rendered while this one waited for the lock; deferred_ would then be
    // null.
    if (sized_.load(std::memory_order_relaxed)) return;
    samples_ = deferred_();
    deferred_ = nullptr;
    if (!length_known_) {
        frames_ = samples_.size() / size_t(channels_);
        if (frames_ == 0) loop_ = false;
    }
    // With a known length of 1000 frames, a result of 900 gets 100 frames of silence.
    samples_.resize(frames_ * size_t(channels_), 0.0f);
    data_ = samples_.data();
    rendered_.store(frames_, std::memory_order_release);
    // Stored last: once it is true, other threads skip the lock and read frames_, loop_ and data_
    // directly.
    sized_.store(true, std::memory_order_release);
}

size_t AudioStream::frames() const {
    if (!length_known_) render_deferred();
    return frames_;
}

bool AudioStream::loop() const {
    if (!length_known_) render_deferred();
    return loop_;
}

size_t AudioStream::loop_begin() const {
    if (!length_known_) render_deferred();
    return loop_begin_;
}

double AudioStream::length_sec() const { return double(frames()) / double(sample_rate_); }

const float* AudioStream::samples_through(size_t end_frame) const {
    render_deferred();
    end_frame = std::min(end_frame, frames_);
    if (rendered_.load(std::memory_order_acquire) >= end_frame) return data_;
    std::lock_guard lock(render_mutex_);
    size_t done = rendered_.load(std::memory_order_relaxed);
    if (done >= end_frame) return data_;
    const size_t channels = size_t(channels_);
    if (samples_.capacity() < frames_ * channels) {
        // The whole length at once: the pages are only touched as blocks are rendered.
        samples_.reserve(frames_ * channels);
        data_ = samples_.data();
    }
    // Whole blocks ahead, so the mixer's small pulls do not each take the lock.
    const size_t target = std::min(frames_, std::max(end_frame, done + STREAM_BLOCK_FRAMES));
    // With 4096 frames done, a request for 5000 renders one block up to 8192; a request for 10000
    // renders 4096 and then 1808.
    while (done < target) {
        const size_t count = std::min(STREAM_BLOCK_FRAMES, target - done);
        samples_.resize((done + count) * channels, 0.0f);
        // No position is passed, so blocks must be asked for in order, without gaps or repeats;
        // the lock ensures that across threads.
        renderer_->render(samples_.data() + done * channels, count);
        done += count;
        rendered_.store(done, std::memory_order_release);
    }
    // No later call needs the renderer: requests are clamped to frames_, which rendered_ has now
    // reached.
    if (done == frames_) renderer_.reset();
    return data_;
}

const std::vector<float>& AudioStream::samples() const {
    // Once everything is rendered the vector is not resized again, so the returned reference stays
    // valid as long as the stream.
    samples_through(frames());
    return samples_;
}

}  // namespace engine
