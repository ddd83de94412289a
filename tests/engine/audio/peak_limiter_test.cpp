// The master limiter on its own (below, at and far over its ceiling) and in the mixer under a
// fight's load of loud voices.
#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_server.h"
#include "engine/math/random_number_generator.h"

namespace engine {
namespace {

constexpr int RATE = AudioServer::DEFAULT_MIX_RATE;
constexpr double PI = 3.141592653589793;

// A stereo sine of `amplitude` with a right channel at a third of it.
std::vector<float> stereo_sine(size_t frames, float amplitude, double hz = 440.0) {
    std::vector<float> out(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        const float v = amplitude * float(std::sin(2.0 * PI * hz * double(i) / RATE));
        out[2 * i] = v;
        out[2 * i + 1] = v / 3.0f;
    }
    return out;
}

float peak_of(const std::vector<float>& samples, size_t from = 0) {
    float peak = 0.0f;
    for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(PeakLimiter, BelowTheCeilingTheSignalPassesUnchangedOnlyLate) {
    PeakLimiter limiter(RATE);
    const size_t late = limiter.latency_frames();
    EXPECT_EQ(late, size_t(RATE / 1000 - 1));
    const std::vector<float> input = stereo_sine(4000, PeakLimiter::CEILING * 0.999f);
    std::vector<float> output = input;
    // In blocks of odd sizes, as a device pulls.
    for (size_t done = 0; done < 4000;) {
        const size_t block = std::min<size_t>(4000 - done, 1 + done % 517);
        limiter.process(output.data() + 2 * done, block);
        done += block;
    }
    for (size_t i = 0; i < 2 * late; ++i) ASSERT_EQ(output[i], 0.0f) << i;
    for (size_t i = 2 * late; i < output.size(); ++i) ASSERT_EQ(output[i], input[i - 2 * late]) << i;
    EXPECT_EQ(limiter.current_gain(), 1.0f);
}

// A burst of 6 (16 dB over the ceiling) for 50 ms between quiet passages: the output never passes the
// ceiling, the gain moves by at most one window's share a frame (no click), comes back to
// exactly 1 after the burst, and the quiet signal then passes unchanged again.
TEST(PeakLimiter, ALoudBurstStaysUnderTheCeilingWithASmoothGainAndRecovers) {
    PeakLimiter limiter(RATE);
    const size_t window = limiter.latency_frames() + 1;
    std::vector<float> input = stereo_sine(2 * RATE, 0.3f);
    for (size_t i = 2 * 12000; i < 2 * 14400; ++i) input[i] *= 20.0f;
    std::vector<float> output = input;
    float previous_gain = 1.0f;
    float largest_step = 0.0f;
    float lowest_gain = 1.0f;
    for (size_t i = 0; i < size_t(2 * RATE); ++i) {
        limiter.process(output.data() + 2 * i, 1);
        largest_step = std::max(largest_step, std::fabs(limiter.current_gain() - previous_gain));
        lowest_gain = std::min(lowest_gain, limiter.current_gain());
        previous_gain = limiter.current_gain();
    }
    EXPECT_LE(peak_of(output), PeakLimiter::CEILING * 1.000001f);
    EXPECT_GT(peak_of(output), PeakLimiter::CEILING * 0.98f) << "the burst is limited, not muted";
    EXPECT_NEAR(lowest_gain, PeakLimiter::CEILING / 6.0f, 0.01f);
    EXPECT_LE(largest_step, 1.0f / float(window) + 1e-6f);
    EXPECT_EQ(limiter.current_gain(), 1.0f) << "released within a second of the burst";
    const size_t late = window - 1;
    for (size_t i = 2 * size_t(1.4 * RATE); i < output.size(); ++i) ASSERT_EQ(output[i], input[i - 2 * late]) << i;
}

// The mixer under a fight: a dozen effects at full level started at random moments over the
// level music, for ten seconds. Nothing reaches full scale and nothing passes the ceiling.
TEST(PeakLimiter, AFightLikeMixNeverClips) {
    AudioServer& server = AudioServer::get();
    server.reset();
    server.set_output_active(true);
    const char* effects[] = {"sfx/explosion", "sfx/heavy_stomp", "sfx/metal_break", "sfx/hurt",
                             "player/switch_form", "player/mekk_bomb", "sfx/pistol_shot", "sfx/stone_break"};
    std::vector<std::shared_ptr<const AudioStream>> clips;
    for (const char* name : effects) {
        clips.push_back(AudioLibrary::get().load(std::string("audio/") + name));
        ASSERT_NE(clips.back(), nullptr) << name;
    }
    auto music = AudioLibrary::get().load("audio/music/level1_loop");
    ASSERT_NE(music, nullptr);
    auto music_voice = server.play(music, AudioServer::MUSIC, 1.0f, 1.0f, 0.0);
    RandomNumberGenerator rng;
    rng.set_seed(5);
    std::vector<std::shared_ptr<AudioVoiceControl>> voices;
    constexpr size_t BLOCK = 800;  // one 1/60 s frame
    std::vector<float> out(2 * BLOCK);
    size_t clipped = 0;
    float peak = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        // About twelve effects a second, several at once, at full level.
        for (int k = 0; k < 3; ++k) {
            if (rng.randf() < 0.07f) {
                const auto& clip = clips[size_t(rng.randi_range(0, int64_t(clips.size()) - 1))];
                voices.push_back(server.play(clip, AudioServer::SFX, 1.0f, float(0.9 + 0.2 * rng.randf()), 0.0));
            }
        }
        server.mix(out.data(), BLOCK);
        for (float s : out) {
            clipped += std::fabs(s) >= 1.0f ? 1 : 0;
            peak = std::max(peak, std::fabs(s));
        }
    }
    EXPECT_EQ(clipped, 0u);
    EXPECT_LE(peak, PeakLimiter::CEILING * 1.000001f);
    EXPECT_GT(peak, 0.5f) << "the fight is loud enough to test the limiter";
    music_voice->stop_requested = true;
    server.set_output_active(false);
    server.reset();
}

}  // namespace
}  // namespace engine
