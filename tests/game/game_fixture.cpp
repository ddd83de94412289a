/*
 * Gives a test a complete game on a private scene tree, with its own data folder, a headless
 * window and a clock moved by hand. The constructor puts these in place, start() then builds the
 * game on the tree, and run_frames() drives it; run_until() is built on that. Window and clock are
 * installed process-wide, so the destructor takes them out again for the next test.
 */
#include "tests/game/game_fixture.h"

#include <fstream>

#include "demo/demo_classes.h"
#include "engine/engine_classes.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/window_service.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/game_classes.h"
#include "game/game_setup.h"

namespace game::testing {

// The second number in statm is the resident size in pages, converted here at 4 KiB per page. If
// the file cannot be read, the result is 0.
long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

GameFixture::GameFixture() {
    // What the program registers at start-up.
    engine::register_engine_classes();
    engine::register_demo_classes();
    register_game_classes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_dir = std::string(MEKKANAUT_BINARY_DIR) + "/game_test_data/" + info->test_suite_name() + "." + info->name();
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
    std::filesystem::create_directories(data_dir, ec);
    engine::UserDataDir::init(data_dir, "mekkanaut");
    engine::WindowService::set_instance(&window);
    engine::OS::set_manual_ticks_usec(clock_usec);
    tree = std::make_unique<engine::SceneTree>();
}

GameFixture::~GameFixture() {
    // The tree goes first, so nodes being torn down still find the window and the manual clock.
    tree.reset();
    engine::WindowService::set_instance(nullptr);
    engine::OS::set_manual_ticks_usec(std::nullopt);
}

void GameFixture::start(bool with_root_scene) {
    start_game(*tree, with_root_scene);
    tree->initialize();
}

void GameFixture::run_frames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Integer division gives 16666 microseconds, so 60 frames advance the clock by 999,960,
        // slightly under a second.
        clock_usec += 1'000'000 / 60;
        engine::OS::set_manual_ticks_usec(clock_usec);
        tree->step_frame();
    }
}

bool GameFixture::run_until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        if (done()) return true;
        run_frames(1);
    }
    // The last frame may have fulfilled the condition, so it is asked once more.
    return done();
}

int GameFixture::lit_pixels() {
    engine::Canvas canvas;
    engine::Renderer().render(*tree, canvas);
    const engine::Rgba8 black{0, 0, 0, 255};
    int lit = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) lit += canvas.image().get_pixel(x, y) == black ? 0 : 1;
    }
    return lit;
}

void GameFixture::restart() {
    tree.reset();
    tree = std::make_unique<engine::SceneTree>();
    // The new tree has a device service of its own, which needs the map loaded again.
    if (!default_input_map_.empty()) {
        EXPECT_TRUE(devices().load_default_map(default_input_map_));
    }
}

void GameFixture::use_default_input_map(std::string path) {
    default_input_map_ = std::move(path);
    EXPECT_TRUE(devices().load_default_map(default_input_map_));
}

}  // namespace game::testing
