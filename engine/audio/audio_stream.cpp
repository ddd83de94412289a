#include "engine/audio/audio_stream.h"

#include "engine/core/log.h"

namespace engine {

AudioStream::AudioStream(int sample_rate, int channels, std::vector<float> samples, bool loop,
                         size_t loop_begin)
    : sample_rate_(sample_rate > 0 ? sample_rate : 48000),
      channels_(channels),
      samples_(std::move(samples)),
      frames_(0),
      loop_(loop),
      loop_begin_(0) {
    if (channels_ != 1 && channels_ != 2) {
        warning("audio stream: {} channels are not supported (mono or stereo only)", channels_);
        channels_ = 1;
        samples_.clear();
    }
    if (sample_rate <= 0) warning("audio stream: sample rate {} is invalid; 48000 used", sample_rate);
    frames_ = samples_.size() / size_t(channels_);
    samples_.resize(frames_ * size_t(channels_));
    loop_begin_ = loop_begin < frames_ ? loop_begin : 0;
    if (frames_ == 0) loop_ = false;
}

double AudioStream::length_sec() const { return double(frames_) / double(sample_rate_); }

}  // namespace engine
