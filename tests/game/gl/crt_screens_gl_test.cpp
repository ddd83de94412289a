// The game in a real window with an OpenGL context: a level shown through each CRT mode, read
// back from the presented frame. The pictures are written to the build folder
// (crt_<mode>.png) for people to look at. Runs under run_with_display.sh (xvfb-run when no
// display is set); skipped where no GL context can be had, except under CI.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/audio_classes.h"
#include "engine/core/app_config.h"
#include "engine/core/scene_tree.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/scene/scene_registration.h"
#include "engine/ui/ui_classes.h"
#include "game/game_setup.h"
#include "game/global/global.h"

namespace game {
namespace {

TEST(CrtScreens, EachModeChangesThePresentedLevel) {
    engine::register_ui_classes();
    engine::register_audio_classes();
    engine::register_scene_classes();
    const std::string dir = std::string(MEKKANAUT_BINARY_DIR) + "/crt_screens";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::UserDataDir::init(dir, "mekkanaut");

    auto platform = std::make_unique<engine::SdlPlatform>("CRT screens");
    if (!platform->start(engine::AppConfig{}) || !platform->has_gl()) {
        const std::string why = "no OpenGL context can be made here (DISPLAY, Mesa drivers?)";
        if (std::getenv("CI")) FAIL() << why;
        GTEST_SKIP() << why;
    }
    platform->set_vsync(false);
    {
        engine::SceneTree tree;
        start_game(tree.root(), false, "level1");
        tree.initialize();
        // The stored scale (X4 on a first start) sets a 1024x896 window; let the window manager
        // catch up, and the level fade in.
        for (int i = 0; i < 120; ++i) {
            platform->poll_events(tree);
            tree.step_frame();
            platform->end_frame(tree);
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const Global::CrtMode modes[] = {Global::CrtMode::OFF, Global::CrtMode::SCANLINES, Global::CrtMode::GRILLE,
                                         Global::CrtMode::TUBE};
        const char* names[] = {"off", "scanlines", "grille", "tube"};
        engine::Image frames[4];
        for (int m = 0; m < 4; ++m) {
            Global::instance()->apply_crt_mode(modes[m]);
            tree.step_frame();
            platform->end_frame(tree);
            auto frame = platform->capture_presented_frame();
            ASSERT_TRUE(frame.has_value()) << names[m];
            frames[m] = *frame;
            EXPECT_TRUE(frame->save_png(dir + "/crt_" + names[m] + ".png"));
        }
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) EXPECT_FALSE(frames[a] == frames[b]) << names[a] << " vs " << names[b];
        }
    }
    platform->shutdown();
}

}  // namespace
}  // namespace game
