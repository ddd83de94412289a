#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/audio_math.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_voice_control.h"
#include "engine/audio/peak_limiter.h"

namespace engine {

// The mixer: stereo float output at 44.1 or 48 kHz, with the buses "Master", "SFX" and "Music"
// ("SFX" and "Music" feed "Master"), each with a volume in dB and a mute switch. The master
// sum keeps MASTER_HEADROOM_DB below the buses' levels and passes a look-ahead peak limiter
// (PeakLimiter: 1 ms later, never above -1 dBFS), so a busy fight never clips.
//
// Threads: the main thread starts voices and sets volumes; the audio device's thread calls
// mix(). Starting a voice hands it over through a short lock that mix() holds only to take
// the new voices; volumes and voice parameters are atomics. With no output active (headless
// runs, no device) nothing is mixed: players then only keep time themselves.
class AudioServer {
public:
    static constexpr int MASTER = 0;
    static constexpr int SFX = 1;
    static constexpr int MUSIC = 2;
    static constexpr int BUS_COUNT = 3;
    static constexpr int DEFAULT_MIX_RATE = 48000;
    // Fixed gain of the master sum before its limiter: room for many voices at once.
    static constexpr float MASTER_HEADROOM_DB = -3.0f;

    // The one mixer of the program.
    static AudioServer& get();

    AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // Output sample rate, Hz (44100 or 48000). Changing it is refused while output is active.
    int mix_rate() const { return mix_rate_; }
    bool set_mix_rate(int rate);

    // ---- Buses ----

    // The index of "Master", "SFX" or "Music"; null (no warning) for other names.
    std::optional<int> bus_index(std::string_view name) const;
    std::string_view bus_name(int bus) const;
    // Volume in dB (0 = unchanged; -inf or very low values silence the bus).
    void set_bus_volume_db(int bus, float db);
    float bus_volume_db(int bus) const;
    void set_bus_mute(int bus, bool mute);
    bool is_bus_mute(int bus) const;

    // ---- Output ----

    // Set by the audio device while it pulls mix(); tests and benchmarks may set it and pull
    // mix() themselves.
    void set_output_active(bool active);
    bool is_output_active() const { return output_active_.load(); }
    // Mixes `frames` stereo frames into `out` (2 * frames floats, overwritten), limited to
    // PeakLimiter::CEILING. Audio thread.
    void mix(float* out, size_t frames);

    // ---- Voices ----

    // Starts a voice of `stream` from `from_sec` on a bus; the returned control steers it.
    // Null when output is inactive or the stream is empty.
    std::shared_ptr<AudioVoiceControl> play(std::shared_ptr<const AudioStream> stream, int bus,
                                            float gain, float pitch, double from_sec);
    // Voices the mixer held after its last pass (diagnostics, tests).
    size_t voice_count() const { return voice_count_.load(); }
    // Stops every voice and restores bus volumes and mutes (tests, shutdown).
    void reset();

private:
    struct Voice {
        std::shared_ptr<const AudioStream> stream;
        std::shared_ptr<AudioVoiceControl> control;
        // Read position in stream frames.
        double position = 0.0;
        // Gain used at the end of the previous pass, for a click-free ramp.
        float last_gain = -1.0f;
    };
    struct Bus {
        std::atomic<float> volume_db{0.0f};
        std::atomic<bool> mute{false};
    };

    // The gain a voice on `bus` gets through its bus and the buses it feeds.
    float route_gain(int bus) const;
    // Adds one voice into `out`; false when the voice ended. With `fade_out` its gain ramps
    // to silence over the block.
    bool mix_voice(Voice& voice, float* out, size_t frames, bool fade_out);

    int mix_rate_ = DEFAULT_MIX_RATE;
    // MASTER_HEADROOM_DB as a factor, worked out once for the per-voice gains.
    const float master_headroom_gain_ = db_to_linear(MASTER_HEADROOM_DB);
    std::array<Bus, BUS_COUNT> buses_;
    std::atomic<bool> output_active_{false};
    std::atomic<size_t> voice_count_{0};

    std::mutex pending_mutex_;
    std::vector<Voice> pending_;
    bool clear_requested_ = false;
    // Audio thread only.
    std::vector<Voice> voices_;
    PeakLimiter limiter_{DEFAULT_MIX_RATE};
};

}  // namespace engine
