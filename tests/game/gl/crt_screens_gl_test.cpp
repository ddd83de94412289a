// The game in a real window with an OpenGL context: a level shown through each CRT mode and
// with the touch layout, read back from the presented frame. The pictures are written to the
// build folder (crt_screens/crt_<mode>.png, touch.png) for people to look at. Runs under run_with_display.sh (xvfb-run when no
// display is set); skipped where no GL context can be had, except under CI.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "demo/demo_classes.h"
#include "engine/core/app_config.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "game/game_setup.h"
#include "game/global/global.h"

namespace game {
namespace {

// A window with GL and a fresh data folder of the test's own; pictures go to the build folder.
class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_engine_classes();
        engine::register_demo_classes();
        dir = std::string(MEKKANAUT_BINARY_DIR) + "/crt_screens";
        data = dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::UserDataDir::init(data, "mekkanaut");
        platform = std::make_unique<engine::SdlPlatform>("Game window test");
        if (!platform->start(engine::AppConfig{}) || !platform->has_gl()) {
            const std::string why = "no OpenGL context can be made here (DISPLAY, Mesa drivers?)";
            if (std::getenv("CI")) FAIL() << why;
            GTEST_SKIP() << why;
        }
        platform->set_vsync(false);
    }
    void TearDown() override {
        if (platform) platform->shutdown();
    }
    // Starts level 1 on its own and runs two seconds of frames: the window manager catches up
    // with the stored window size and the level fades in.
    void start_level(engine::SceneTree& tree) {
        start_game(tree, false, "level1");
        tree.initialize();
        for (int i = 0; i < 120; ++i) {
            platform->poll_events(tree);
            tree.step_frame();
            platform->end_frame(tree);
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::string dir, data;
    std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(GameWindowTest, EachCrtModeChangesThePresentedLevel) {
    {
        engine::SceneTree tree;
        start_level(tree);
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
}

TEST_F(GameWindowTest, TheTouchLayoutOverTheLevel) {
    setenv("MEKKANAUT_TOUCH", "1", 1);
    {
        engine::SceneTree tree;
        start_level(tree);
        auto frame = platform->capture_presented_frame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_TRUE(frame->save_png(dir + "/touch.png"));
        // The joystick ring and the buttons add light pixels in the lower corners of the
        // otherwise dark room.
        int light = 0;
        for (int y = frame->height() * 3 / 5; y < frame->height() * 9 / 10; ++y) {
            for (int x = 0; x < frame->width(); ++x) {
                const engine::Rgba8 p = frame->get_pixel(x, y);
                light += p.r + p.g + p.b > 450;
            }
        }
        EXPECT_GT(light, 500);
        // The screen is widened to the window: the joystick sits in the left bar, left of the
        // game view, where the letterbox of the game's own screen used to be black.
        int left_light = 0;
        for (int y = frame->height() / 2; y < frame->height(); ++y) {
            for (int x = 0; x < frame->width() / 5; ++x) {
                const engine::Rgba8 p = frame->get_pixel(x, y);
                left_light += p.r + p.g + p.b > 200;
            }
        }
        EXPECT_GT(left_light, 100);
    }
    unsetenv("MEKKANAUT_TOUCH");
}

}  // namespace
}  // namespace game
