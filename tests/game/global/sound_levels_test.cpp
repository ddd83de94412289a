// The mix of the game's own sounds: every effect measured against the level music as the
// player hears them at the default settings (effects on "SFX" at 0 dB, music on "Music" at the
// default music level). MEKKANAUT_SOUND_LEVELS=1 prints the table.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_math.h"
#include "engine/audio/peak_limiter.h"
#include "game/global/storage.h"

namespace game {
namespace {

struct Level {
    float peak_db = -INFINITY;
    float rms_db = -INFINITY;
};

float to_db(double linear) { return linear > 0.0 ? 20.0f * float(std::log10(linear)) : -INFINITY; }

// Peak and RMS of a sound, both channels alike: RMS over its loudest `window_sec` (the whole
// sound when `window_sec` is 0 or it is shorter), scaled by `gain`.
Level measure(const engine::AudioStream& stream, float gain, double window_sec) {
    const std::vector<float>& samples = stream.samples();
    Level level;
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    level.peak_db = to_db(double(peak * gain));
    const size_t count = samples.size();
    size_t window = window_sec > 0.0 ? size_t(window_sec * stream.sample_rate()) * size_t(stream.channels()) : count;
    window = std::min(window, count);
    if (window == 0) return level;
    double sum = 0.0;
    for (size_t i = 0; i < window; ++i) sum += double(samples[i]) * samples[i];
    double loudest = sum;
    for (size_t i = window; i < count; ++i) {
        sum += double(samples[i]) * samples[i] - double(samples[i - window]) * samples[i - window];
        loudest = std::max(loudest, sum);
    }
    level.rms_db = to_db(std::sqrt(std::max(0.0, loudest) / double(window)) * gain);
    return level;
}

// Every effect's loudest 50 ms against the level music's average level: the loudest effects
// (the form change, explosions) may stand this far above the music, no more.
TEST(SoundLevels, EffectsStayWithinTheirMarginAboveTheMusic) {
    constexpr double EFFECT_WINDOW_SEC = 0.05;
    constexpr float MAX_ABOVE_MUSIC_DB = 8.0f;
    const float music_gain = float(Storage::DEFAULT_MUSIC_LEVEL / 10.0);
    const auto music = engine::AudioLibrary::get().load("audio/music/level1_loop#loop");
    ASSERT_NE(music, nullptr);
    const Level music_level = measure(*music, music_gain, 0.0);
    const bool print = std::getenv("MEKKANAUT_SOUND_LEVELS") != nullptr;
    if (print) fmt::print("music level1_loop: peak {:6.1f} dBFS, RMS {:6.1f} dBFS\n", music_level.peak_db, music_level.rms_db);
    const std::filesystem::path root = std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "audio")) {
        if (entry.path().extension() == ".sfx") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 50u);
    for (const auto& file : files) {
        const std::string path = std::filesystem::relative(file, root).replace_extension().string();
        SCOPED_TRACE(path);
        const auto effect = engine::AudioLibrary::get().load(path);
        ASSERT_NE(effect, nullptr);
        const Level level = measure(*effect, 1.0f, EFFECT_WINDOW_SEC);
        const float above = level.rms_db - music_level.rms_db;
        if (print) fmt::print("{:40} peak {:6.1f} dBFS, RMS {:6.1f} dBFS, {:+5.1f} dB against the music\n", path, level.peak_db, level.rms_db, above);
        EXPECT_LE(above, MAX_ABOVE_MUSIC_DB) << "peak " << level.peak_db << " dBFS, RMS " << level.rms_db << " dBFS";
    }
}

// Each piece at the full music level stays below the master limiter's ceiling on its own (and
// so below the full scale its synthesis clamps at), so music alone never drives the limiter.
TEST(SoundLevels, EveryPieceOfMusicPeaksBelowTheLimiter) {
    const std::filesystem::path root = std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets";
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "audio/music")) {
        if (entry.path().extension() != ".music") continue;
        const std::string path = std::filesystem::relative(entry.path(), root).replace_extension().string();
        SCOPED_TRACE(path);
        const auto music = engine::AudioLibrary::get().load(path);
        ASSERT_NE(music, nullptr);
        if (std::getenv("MEKKANAUT_SOUND_LEVELS")) {
            const Level level = measure(*music, 1.0f, 0.0);
            fmt::print("{:40} peak {:6.1f} dBFS, RMS {:6.1f} dBFS at the full music level\n", path, level.peak_db, level.rms_db);
        }
        EXPECT_LT(measure(*music, 1.0f, 0.0).peak_db,
                  engine::linear_to_db(engine::PeakLimiter::CEILING));
        ++count;
    }
    EXPECT_GE(count, 9u);
}

}  // namespace
}  // namespace game
