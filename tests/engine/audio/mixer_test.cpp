/*
 * Checks the decibel conversions and how the audio server turns a player's stream into output
 * samples. The fixture plays the part of the output device: sound advances when a test calls
 * mix(), while step_frame() moves the tree on and lets the player catch up with pauses, removal
 * and the end of its stream. The server is one object shared by the tests, so it is reset before
 * and after each of them. Expected samples are found by counting frames, two floats to a frame,
 * with the peak limiter's delay added where silence has to be exact.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_math.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/peak_limiter.h"
#include "engine/core/class_db.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"

namespace engine {
namespace {

constexpr int RATE = AudioServer::DEFAULT_MIX_RATE;
// 20 * log10(0.5), so one such gain halves the amplitude and two in a row leave a quarter.
constexpr float HALF_DB = -6.0206f;

// Mono at the mixer's own rate. At 48 kHz the default 1000 Hz takes 48 samples a cycle, so sample
// 12 falls on the crest and a measured peak can reach the full 1.0.
std::shared_ptr<AudioStream> sine(double seconds, double hz = 1000.0) {
    std::vector<float> samples(size_t(seconds * RATE));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = float(std::sin(2.0 * 3.141592653589793 * hz * double(i) / RATE));
    }
    return std::make_shared<AudioStream>(RATE, 1, std::move(samples));
}

// The mixer pulled by the test itself, as the device thread would.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.reset();
        server.set_output_active(true);
        player = tree.root()->create_child<AudioStreamPlayer>("Player");
        tree.initialize();
    }
    void TearDown() override {
        server.set_output_active(false);
        server.reset();
    }

    // Peak absolute sample of both channels over `frames` mixed frames.
    float mix_peak(size_t frames) {
        std::vector<float> out(frames * 2);
        server.mix(out.data(), frames);
        float peak = 0.0f;
        for (float s : out) peak = std::max(peak, std::fabs(s));
        return peak;
    }

    AudioServer& server = AudioServer::get();
    SceneTree tree;
    // Belongs to the tree; the pointer must not be used once queue_free() has been carried out.
    AudioStreamPlayer* player = nullptr;
};

TEST(AudioMath, DecibelsAndLinearFactors) {
    EXPECT_NEAR(db_to_linear(HALF_DB), 0.5f, 1e-5);
    EXPECT_NEAR(linear_to_db(0.5f), HALF_DB, 1e-3);
    EXPECT_FLOAT_EQ(db_to_linear(0.0f), 1.0f);
    EXPECT_TRUE(std::isinf(linear_to_db(0.0f)));
    EXPECT_NEAR(db_to_linear(linear_to_db(0.3f)), 0.3f, 1e-6);
}

TEST_F(MixerTest, BusVolumesAndMutesRouteThroughMaster) {
    struct Case {
        const char* bus;
        float player_db;
        float sfx_db;
        float master_db;
        bool mute_sfx;
        bool mute_music;
        bool mute_master;
        float peak;
    };
    // The third row multiplies both buses, 0.5 * 0.5 = 0.25. The fourth plays straight into
    // Master, so the lowered SFX bus must not count: 0.5 and not 0.25.
    const Case cases[] = {
        {"SFX", 0, 0, 0, false, false, false, 1.0f},
        {"SFX", 0, HALF_DB, 0, false, false, false, 0.5f},
        {"SFX", 0, HALF_DB, HALF_DB, false, false, false, 0.25f},
        {"Master", HALF_DB, HALF_DB, 0, false, false, false, 0.5f},
        {"SFX", 0, 0, 0, true, false, false, 0.0f},
        {"SFX", 0, 0, 0, false, true, false, 1.0f},
        {"Music", 0, 0, 0, false, false, true, 0.0f},
    };
    for (const Case& c : cases) {
        server.reset();
        server.set_bus_volume_db(AudioServer::SFX, c.sfx_db);
        server.set_bus_volume_db(AudioServer::MASTER, c.master_db);
        server.set_bus_mute(AudioServer::SFX, c.mute_sfx);
        server.set_bus_mute(AudioServer::MUSIC, c.mute_music);
        server.set_bus_mute(AudioServer::MASTER, c.mute_master);
        // Half a second is 24000 frames, so the stream cannot end within the 2048 measured.
        player->set_stream(sine(0.5));
        player->set_bus(c.bus);
        player->set_volume_db(c.player_db);
        player->play();
        // The master sum keeps its headroom below the buses' levels.
        EXPECT_NEAR(mix_peak(2048), c.peak * db_to_linear(AudioServer::MASTER_HEADROOM_DB), 1e-4)
            << c.bus << " player " << c.player_db << " sfx " << c.sfx_db << " master "
            << c.master_db << " mutes " << c.mute_sfx << c.mute_music << c.mute_master;
        player->stop();
    }
}

// `finished` comes once per completed play, never after stop(), with or without an output.
TEST_F(MixerTest, FinishedOnceAtTheEndAndNeverAfterStop) {
    for (bool output : {true, false}) {
        server.set_output_active(output);
        int finished = 0;
        const ConnectionId id = player->finished.connect([&]() { ++finished; });
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                if (output) mix_peak(800);  // one 1/60 s frame of audio at 48 kHz
                tree.step_frame();
            }
        };
        player->set_stream(sine(0.1));  // six frames long
        player->play();
        // Three frames of 800 samples are 2400 / 48000 = 0.05 s. Without an output no samples are
        // counted, so the tolerance there is a little over one 1/60 s frame.
        run(3);
        EXPECT_TRUE(player->is_playing());
        EXPECT_NEAR(player->get_playback_position(), 0.05, output ? 0.0001 : 0.02);
        run(6);
        EXPECT_EQ(finished, 1) << "output " << output;
        EXPECT_FALSE(player->is_playing());
        run(10);
        EXPECT_EQ(finished, 1);

        player->play();
        // Stopped after two of six frames; the ten that follow run well past where the end would
        // have come.
        run(2);
        player->stop();
        run(10);
        EXPECT_EQ(finished, 1) << "output " << output;

        // Pitch 2 plays the stream in half the time.
        player->set_pitch_scale(2.0f);
        player->play();
        // At double pitch the 0.1 s last three frames. Four are enough for the signal, yet too few
        // at normal pitch.
        run(4);
        EXPECT_EQ(finished, 2) << "output " << output;
        player->set_pitch_scale(1.0f);
        // The callback refers to this pass's local counter, so it must be gone before the next
        // pass.
        player->finished.disconnect(id);
    }
}

TEST_F(MixerTest, PausedTreeHoldsAPausablePlayer) {
    player->set_stream(sine(0.1));
    player->play();
    mix_peak(800);
    tree.step_frame();
    tree.set_paused(true);
    tree.step_frame();  // the player notices the pause at the frame's start
    const double held = player->get_playback_position();
    // Silent once the limiter's look-ahead has played out.
    std::vector<float> out(2 * 4800);
    server.mix(out.data(), 4800);
    // Compares magnitudes, so a zero result means every sample after the delay is zero. The offset
    // is doubled because the channels are interleaved.
    EXPECT_EQ(*std::max_element(out.begin() + long(2 * PeakLimiter(RATE).latency_frames()), out.end(),
                                [](float a, float b) { return std::fabs(a) < std::fabs(b); }),
              0.0f);
    // The 4800 frames just mixed equal the whole stream, so a position that still moved would
    // show.
    EXPECT_EQ(player->get_playback_position(), held);
    tree.set_paused(false);
    tree.step_frame();
    EXPECT_GT(mix_peak(800), 0.5f);
}

TEST_F(MixerTest, LeavingTheTreeStopsTheSoundWithoutAClick) {
    player->set_stream(sine(1.0));
    player->play();
    EXPECT_GT(mix_peak(800), 0.5f);
    player->queue_free();
    tree.step_frame();
    // The next block fades the sound out instead of cutting it (heard a limiter's look-ahead
    // later); then it is gone.
    std::vector<float> fade(1600);
    server.mix(fade.data(), 800);
    EXPECT_GT(std::fabs(fade[100]), 0.1f);
    std::vector<float> tail(1600);
    server.mix(tail.data(), 800);
    const size_t fade_end = 2 * PeakLimiter(RATE).latency_frames();
    // The left sample of the last frame still inside the delay: the fade must have come down to
    // almost nothing here.
    EXPECT_LT(std::fabs(tail[fade_end - 2]), 0.01f);
    for (size_t i = fade_end; i < tail.size(); ++i) ASSERT_EQ(tail[i], 0.0f) << i;
    EXPECT_EQ(mix_peak(800), 0.0f);
    EXPECT_EQ(server.voice_count(), 0u);
}

TEST_F(MixerTest, ExportedPropertiesReachThePlayer) {
    register_engine_classes();
    ClassDB& db = ClassDB::instance();
    EXPECT_TRUE(db.set(*player, "bus", Variant("Music")));
    EXPECT_TRUE(db.set(*player, "volume_db", Variant(-12.0)));
    EXPECT_TRUE(db.set(*player, "autoplay", Variant(true)));
    EXPECT_EQ(player->bus(), "Music");
    EXPECT_FLOAT_EQ(player->volume_db(), -12.0f);
    EXPECT_TRUE(player->autoplay);
}

}  // namespace
}  // namespace engine
