#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/sdl/sdl_audio_device.h"

namespace engine {
namespace {

// With SDL's dummy driver the device opens and its thread pulls the mixer in real time, so a
// synthesized effect plays to its end.
TEST(SdlAudioDevice, PlaysASynthesizedEffectAndClosesCleanly) {
    // Never a real sound card; an explicit choice of driver from outside is kept.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioLibrary::get().set_root(MEKKANAUT_SOURCE_DIR);
    SceneTree tree;
    auto* player = tree.root()->create_child<AudioStreamPlayer>("Sound");
    tree.initialize();
    {
        SdlAudioDevice device;
        ASSERT_TRUE(device.open(48000, 512));
        EXPECT_TRUE(AudioServer::get().is_output_active());
        player->set_stream(AudioLibrary::get().load("assets/audio/sfx/jump"));
        ASSERT_NE(player->stream(), nullptr);
        player->set_bus("SFX");
        int finished = 0;
        player->finished.connect([&]() { ++finished; });
        player->play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (finished == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            tree.step_frame();
        }
        EXPECT_EQ(finished, 1);
        EXPECT_GT(device.pulls(), 0u);
        device.close();
        EXPECT_FALSE(device.is_open());
        EXPECT_FALSE(AudioServer::get().is_output_active());
    }
    AudioLibrary::get().set_root(".");
}

}  // namespace
}  // namespace engine
