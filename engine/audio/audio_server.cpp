/*
 * Mixes voices into stereo float blocks. play() builds a voice on the calling thread and queues it
 * in pending_; the next mix() moves the queue into voices_, adds each unpaused voice through
 * mix_voice(), then limits and clamps the sum. The control shared by caller and voice carries
 * gain, pitch, bus, pause and stop in one direction, position and finish in the other. reset()
 * empties the queue itself but leaves voices_ to the next mix() through a flag, so that list needs
 * no lock.
 */
#include "engine/audio/audio_server.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_math.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The order must match MASTER, SFX and MUSIC, because bus_index() returns positions in this array.
constexpr std::array<std::string_view, AudioServer::BUS_COUNT> BUS_NAMES = {"Master", "SFX",
                                                                           "Music"};

// Adds frames of a mono or stereo stream into stereo `out`, reading from `position` and
// advancing by `step` stream frames per output frame with linear interpolation. Returns false
// when a non-looping stream ran out.
template <int CHANNELS>
bool add_resampled(const AudioStream& stream, const float* data, double& position, double step, float gain,
                   float gain_step, float* out, size_t frames) {
    const size_t count = stream.frames();
    const bool loop = stream.loop();
    const size_t loop_begin = stream.loop_begin();
    // Above zero for a looping stream, as fmod() below needs: AudioStream keeps loop_begin under
    // the length and drops looping when empty.
    const double loop_length = double(count - loop_begin);
    const double end = double(count);
    for (size_t k = 0; k < frames; ++k) {
        const size_t i0 = size_t(position);
        const float frac = float(position - double(i0));
        size_t i1 = i0 + 1;
        const bool past_end = i1 >= count;
        // At the last frame a loop blends towards loop_begin, which keeps the seam smooth;
        // otherwise i1 stays inside the buffer and b_scale silences it.
        if (past_end) i1 = loop ? loop_begin : i0;
        const float* a = data + i0 * CHANNELS;
        const float* b = data + i1 * CHANNELS;
        // A non-looping stream fades into silence over its last frame.
        const float b_scale = past_end && !loop ? 0.0f : 1.0f;
        const float left = a[0] + (b[0] * b_scale - a[0]) * frac;
        const float right =
            CHANNELS == 2 ? a[CHANNELS - 1] + (b[CHANNELS - 1] * b_scale - a[CHANNELS - 1]) * frac
                          : left;
        out[2 * k] += left * gain;
        out[2 * k + 1] += right * gain;
        gain += gain_step;
        position += step;
        if (position >= end) {
            if (!loop) return false;
            // Keeps the overshoot so the loop does not drift: with 100 frames and loop_begin 40,
            // position 101.5 becomes 41.5. The fmod() covers steps longer than the loop: 165
            // becomes 45.
            position = double(loop_begin) + std::fmod(position - end, loop_length);
        }
    }
    return true;
}

// The same for a stream played at exactly its own rate from a whole frame: a plain add.
template <int CHANNELS>
bool add_direct(const AudioStream& stream, const float* data, double& position, float gain, float gain_step,
                float* out, size_t frames) {
    const size_t count = stream.frames();
    size_t index = size_t(position);
    size_t k = 0;
    while (k < frames) {
        // Runs end at the stream's end or the block's: from frame 900 of 1000, a 256-frame block
        // takes 100 frames, then 156 from loop_begin if the loop is that long. Needs index < count
        // on entry, which mix_voice() ensures.
        const size_t run = std::min(count - index, frames - k);
        const float* in = data + index * CHANNELS;
        for (size_t j = 0; j < run; ++j) {
            out[2 * (k + j)] += in[j * CHANNELS] * gain;
            out[2 * (k + j) + 1] += in[j * CHANNELS + CHANNELS - 1] * gain;
            gain += gain_step;
        }
        k += run;
        index += run;
        if (index >= count) {
            if (!stream.loop()) {
                position = double(count);
                return false;
            }
            index = stream.loop_begin();
        }
    }
    position = double(index);
    return true;
}

}  // namespace

AudioServer& AudioServer::get() {
    static AudioServer server;
    return server;
}

AudioServer::AudioServer() {
    pending_.reserve(64);
    voices_.reserve(64);
}

bool AudioServer::set_mix_rate(int rate) {
    if (rate != 44100 && rate != 48000) {
        warning("audio: mix rate {} Hz is not supported (44100 or 48000)", rate);
        return false;
    }
    // mix_voice() reads mix_rate_ on the audio thread without a lock, so it must not change while
    // mixing runs.
    if (output_active_) {
        warning("audio: the mix rate cannot change while the output runs");
        return false;
    }
    mix_rate_ = rate;
    limiter_.set_sample_rate(rate);
    return true;
}

std::optional<int> AudioServer::bus_index(std::string_view name) const {
    for (int i = 0; i < BUS_COUNT; ++i) {
        if (BUS_NAMES[size_t(i)] == name) return i;
    }
    return std::nullopt;
}

std::string_view AudioServer::bus_name(int bus) const {
    return bus >= 0 && bus < BUS_COUNT ? BUS_NAMES[size_t(bus)] : std::string_view{};
}

void AudioServer::set_bus_volume_db(int bus, float db) {
    // NaN is refused because it would spread through route_gain() into the whole mix; -inf passes
    // and becomes a factor of 0.
    if (bus < 0 || bus >= BUS_COUNT || std::isnan(db)) {
        warning("audio: cannot set volume {} dB of bus {}", db, bus);
        return;
    }
    buses_[size_t(bus)].volume_db = db;
}

float AudioServer::bus_volume_db(int bus) const {
    return bus >= 0 && bus < BUS_COUNT ? buses_[size_t(bus)].volume_db.load() : 0.0f;
}

void AudioServer::set_bus_mute(int bus, bool mute) {
    if (bus < 0 || bus >= BUS_COUNT) {
        warning("audio: no bus {} to mute", bus);
        return;
    }
    buses_[size_t(bus)].mute = mute;
}

bool AudioServer::is_bus_mute(int bus) const {
    return bus >= 0 && bus < BUS_COUNT && buses_[size_t(bus)].mute.load();
}

void AudioServer::set_output_active(bool active) { output_active_ = active; }

// Multiplies the bus factor, the master factor and the headroom: SFX at -6 dB with Master at 0 dB
// gives 0.501 * 1 * 0.708, about 0.355. play() does not check the bus, so an index out of range
// falls back to MASTER here and never reaches buses_. A voice directly on MASTER gets the master
// factor once.
float AudioServer::route_gain(int bus) const {
    auto gain_of = [this](int b) {
        const Bus& entry = buses_[size_t(b)];
        return entry.mute.load(std::memory_order_relaxed)
                   ? 0.0f
                   : db_to_linear(entry.volume_db.load(std::memory_order_relaxed));
    };
    if (bus < 0 || bus >= BUS_COUNT) bus = MASTER;
    const float master = gain_of(MASTER) * master_headroom_gain_;
    return bus == MASTER ? master : gain_of(bus) * master;
}

std::shared_ptr<AudioVoiceControl> AudioServer::play(std::shared_ptr<const AudioStream> stream,
                                                     int bus, float gain, float pitch,
                                                     double from_sec) {
    // The output check must come first: empty() asks for the length, which renders a deferred
    // stream made without one.
    if (!output_active_ || !stream || stream->empty()) return nullptr;
    // A deferred effect is rendered here, on the game's thread, never inside the device's mix.
    stream->prepare();
    auto control = std::make_shared<AudioVoiceControl>();
    control->gain = gain;
    control->pitch = pitch;
    control->bus = bus;
    control->position_sec = from_sec;
    Voice voice;
    // Seconds become stream frames: 0.5 s at 44100 Hz is frame 22050. Negative and NaN starts give
    // 0; a start past the end is settled by mix_voice(), which ends the voice or enters the loop.
    voice.position = std::max(0.0, from_sec) * double(stream->sample_rate());
    voice.stream = std::move(stream);
    voice.control = control;
    // Taken only now, so that rendering in prepare() never holds up mix(), which needs the same
    // lock.
    std::lock_guard lock(pending_mutex_);
    pending_.push_back(std::move(voice));
    return control;
}

void AudioServer::reset() {
    for (Bus& bus : buses_) {
        bus.volume_db = 0.0f;
        bus.mute = false;
    }
    std::lock_guard lock(pending_mutex_);
    // These voices never reach mix(), so their controls must be told here.
    for (Voice& voice : pending_) voice.control->stop_requested = true;
    pending_.clear();
    clear_requested_ = true;
}

bool AudioServer::mix_voice(Voice& voice, float* out, size_t frames, bool fade_out) {
    const AudioStream& stream = *voice.stream;
    AudioVoiceControl& control = *voice.control;
    if (voice.position >= double(stream.frames())) {
        if (!stream.loop()) return false;
        voice.position = double(stream.loop_begin());
    }
    const float target = fade_out ? 0.0f
                                  : control.gain.load(std::memory_order_relaxed) *
                                        route_gain(control.bus.load(std::memory_order_relaxed));
    // A negative last_gain marks a voice not mixed yet: it starts at full target gain, so its
    // attack is not softened by a ramp.
    const float start = voice.last_gain < 0.0f ? target : voice.last_gain;
    const float gain_step = (target - start) / float(frames);
    voice.last_gain = target;
    const double step = double(control.pitch.load(std::memory_order_relaxed)) *
                        double(stream.sample_rate()) / double(mix_rate_);
    const bool whole = voice.position == std::floor(voice.position);
    // A streamed stream renders as far as this block reads (all of it when the block wraps
    // around the loop, whose start was rendered first).
    const double reach = voice.position + step * double(frames) + 2.0;
    // The 2 extra frames cover the interpolation neighbour and the truncation: from 1000.5 at step
    // 1, 512 frames read up to frame 1512, and 1514 frames are asked for.
    const float* data =
        stream.samples_through(reach < double(stream.frames()) ? size_t(reach) : stream.frames());
    bool running;
    // Holds at pitch 1 with equal rates. After a pitch change the position may keep a fraction;
    // interpolation then continues, since dropping the fraction would make the sound jump.
    if (step == 1.0 && whole) {
        running = stream.channels() == 2
                      ? add_direct<2>(stream, data, voice.position, start, gain_step, out, frames)
                      : add_direct<1>(stream, data, voice.position, start, gain_step, out, frames);
    } else {
        running = stream.channels() == 2
                      ? add_resampled<2>(stream, data, voice.position, step, start, gain_step, out, frames)
                      : add_resampled<1>(stream, data, voice.position, step, start, gain_step, out, frames);
    }
    control.position_sec.store(voice.position / double(stream.sample_rate()),
                               std::memory_order_relaxed);
    return running;
}

void AudioServer::mix(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    {
        std::lock_guard lock(pending_mutex_);
        // Clearing comes before the queue is taken over, so a voice started after reset() survives
        // even if no mix() ran in between.
        if (clear_requested_) {
            for (Voice& voice : voices_) voice.control->stop_requested = true;
            voices_.clear();
            limiter_.reset();
            clear_requested_ = false;
        }
        for (Voice& voice : pending_) voices_.push_back(std::move(voice));
        pending_.clear();
    }
    // mix_voice() divides by frames, so an empty block only takes over requests and new voices.
    if (frames > 0) {
        // i advances only past kept voices: a removed one is replaced by the last, which must be
        // visited at the same index.
        for (size_t i = 0; i < voices_.size();) {
            Voice& voice = voices_[i];
            const bool paused = voice.control->paused.load(std::memory_order_relaxed);
            bool keep = !voice.control->stop_requested.load(std::memory_order_relaxed);
            // A paused voice is already silent and one never mixed has a negative last_gain, so
            // both are dropped without a fade.
            if (!keep) {
                // A stopped sound fades out over this block instead of clicking off.
                if (!paused && voice.last_gain > 0.0f) mix_voice(voice, out, frames, true);
            } else if (!paused) {
                // Only running out of samples sets finished; a stopped voice leaves without it.
                keep = mix_voice(voice, out, frames, false);
                if (!keep) voice.control->finished = true;
            }
            if (keep) {
                ++i;
            } else {
                voices_[i] = std::move(voices_.back());
                voices_.pop_back();
            }
        }
        limiter_.process(out, frames);
        // The limiter keeps below full scale; the clamp only guards against rounding.
        for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    voice_count_ = voices_.size();
}

}  // namespace engine
