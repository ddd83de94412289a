// The sound of level 1 as a player hears it: the first minute of the recorded level-1 run
// (tests/game/entities/world/level1_run.input) played headless with the mixer pulled a frame's
// worth of audio at a time, as an audio device would. MEKKANAUT_LEVEL1_MIX=<file> keeps the
// mix as raw 32-bit float stereo at 48 kHz; MEKKANAUT_LEVEL1_MIX_FRAMES=<n> plays n frames
// (the whole run is about 10,700).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demo_classes.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/peak_limiter.h"
#include "engine/core/application.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/io/user_data_dir.h"
#include "game/game_classes.h"
#include "game/game_setup.h"

namespace game::testing {
namespace {

TEST(Level1Mix, TheFirstMinuteOfTheRecordedRunNeverClips) {
    engine::register_engine_classes();
    engine::register_demo_classes();
    register_game_classes();
    const auto script = engine::InputScript::load_file(std::string(MEKKANAUT_SOURCE_DIR) +
                                                       "/tests/game/entities/world/level1_run.input");
    ASSERT_TRUE(script);
    const std::string data_dir = std::string(MEKKANAUT_BINARY_DIR) + "/game_test_data/Level1MixTest";
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
    std::filesystem::create_directories(data_dir, ec);
    engine::UserDataDir::init(data_dir, "mekkanaut");
    const char* frames_text = std::getenv("MEKKANAUT_LEVEL1_MIX_FRAMES");
    const int frames = frames_text ? std::atoi(frames_text) : 3600;
    std::ofstream keep;
    if (const char* file = std::getenv("MEKKANAUT_LEVEL1_MIX")) keep.open(file, std::ios::binary);

    engine::AudioServer& server = engine::AudioServer::get();
    server.reset();
    server.set_output_active(true);
    const size_t block = size_t(server.mix_rate() / 60);
    std::vector<float> out(2 * block);
    size_t clipped = 0;
    size_t over_ceiling = 0;
    float peak = 0.0f;
    int frame = 0;
    engine::Application app(engine::CommandLine({"--headless", "--scene=level1", "--seed=7"}));
    app.tree().input().set_feed(&*script);
    app.tree().process_frame.connect([&] {
        server.mix(out.data(), block);
        for (float s : out) {
            clipped += std::fabs(s) >= 1.0f ? 1 : 0;
            over_ceiling += std::fabs(s) > engine::PeakLimiter::CEILING * 1.000001f ? 1 : 0;
            peak = std::max(peak, std::fabs(s));
        }
        if (keep) keep.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size() * sizeof(float)));
        if (++frame >= frames) app.tree().quit();
    });
    const int code = app.run([](engine::Application& a) { ASSERT_TRUE(game::setup(a)); });
    app.tree().input().set_feed(nullptr);
    server.set_output_active(false);
    server.reset();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(clipped, 0u) << "samples at full scale";
    EXPECT_EQ(over_ceiling, 0u);
    EXPECT_GT(peak, 0.05f) << "the level was heard";
    RecordProperty("peak", std::to_string(peak));
}

}  // namespace
}  // namespace game::testing
