// The menus played through the real program's main loop from launch, by a recorded input script
// (menu_flow.input beside this file): the title sequence and its prompt, START, the intro
// skipped, level 1, the pause menu and its settings page, EXIT to the main menu and CONTINUE back
// into level 1.
// MEKKANAUT_MENU_SHOTS=<folder> writes a picture of each step, half a second after it begins.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "demo/demo_classes.h"
#include "engine/core/application.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_script.h"
#include "engine/io/user_data_dir.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/level_ui/pause_menu.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/player/player.h"
#include "game/game_classes.h"
#include "game/game_setup.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace game::testing {
namespace {

const std::string SCRIPT_PATH = std::string(MEKKANAUT_SOURCE_DIR) + "/tests/game/entities/gui/menu_flow.input";
constexpr int MAX_FRAMES = 60 * 60;

// The steps of the flow, in the order they must come.
enum Step { TITLE_LIST, LEVEL, PAUSED, SETTINGS, BACK_TO_PAUSE, MENU_AGAIN, CONTINUED, STEP_COUNT };
constexpr const char* STEP_NAMES[STEP_COUNT] = {"1-title-list",   "2-level-1",         "3-paused",
                                                "4-settings",     "5-back-to-pause",   "6-main-menu-again",
                                                "7-continued-level-1"};

struct Flow {
    int frame_of[STEP_COUNT] = {};
    engine::Vec2 first_placement;
    engine::Vec2 continued_placement;
    int menus_seen = 0;
};

TEST(MenuFlowTest, FromLaunchThroughStartPauseExitAndContinueBackIntoLevelOne) {
    engine::register_engine_classes();
    engine::register_demo_classes();
    register_game_classes();
    const std::string data_dir = std::string(MEKKANAUT_BINARY_DIR) + "/game_test_data/MenuFlowTest";
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
    std::filesystem::create_directories(data_dir, ec);
    engine::UserDataDir::init(data_dir, "mekkanaut");
    const auto script = engine::InputScript::load_file(SCRIPT_PATH);
    ASSERT_TRUE(script) << SCRIPT_PATH;
    std::string shots;
    if (const char* folder = std::getenv("MEKKANAUT_MENU_SHOTS")) shots = folder;

    Flow flow;
    engine::Application app(engine::CommandLine({"--headless", "--seed=7"}));
    // As the program does: the keys reach the game's actions through the default map.
    ASSERT_TRUE(app.tree().input_devices().load_default_map(std::string(MEKKANAUT_SOURCE_DIR) +
                                                            "/assets/input/default_input_map.json"));
    app.tree().input().set_feed(&*script);
    int frame = 0;
    int step = 0;
    const MainMenu* last_menu = nullptr;
    app.tree().process_frame.connect([&] {
        ++frame;
        if (frame >= MAX_FRAMES || frame > static_cast<int>(script->last_frame()) + 240) app.tree().quit();
        const Game* root = ServiceLocator::game_instance();
        const SceneManager* scenes = SceneManager::instance();
        if (!root || !scenes) return;
        const auto* menu = dynamic_cast<const MainMenu*>(root->gui_container->find_child("MainMenu", false));
        if (menu && menu != last_menu && menu->is_list_visible()) {
            last_menu = menu;
            ++flow.menus_seen;
        }
        const Player* hero = ServiceLocator::player_instance();
        const bool in_level = hero && !scenes->is_loading && scenes->current_level == "level1";
        const GUI* gui = ServiceLocator::gui_instance();
        const bool paused = gui && gui->pause_menu && gui->pause_menu->is_open();
        const bool settings = paused && gui->pause_menu->is_settings_open();
        const bool reached[STEP_COUNT] = {flow.menus_seen == 1, in_level && flow.menus_seen == 1,
                                          paused,
                                          settings,
                                          paused && !settings,
                                          flow.menus_seen == 2,
                                          in_level && flow.menus_seen == 2};
        if (step < STEP_COUNT && reached[step]) {
            flow.frame_of[step] = frame;
            if (step == LEVEL) flow.first_placement = hero->global_position();
            if (step == CONTINUED) flow.continued_placement = hero->global_position();
            ++step;
        }
        for (int i = 0; i < step && !shots.empty(); ++i) {
            if (frame != flow.frame_of[i] + 30) continue;
            engine::Canvas canvas;
            engine::Renderer().render(app.tree(), canvas);
            canvas.save_png(shots + "/menu_flow_" + STEP_NAMES[i] + ".png");
        }
    });
    const int code = app.run([](engine::Application& a) { ASSERT_TRUE(game::setup(a)); });
    app.tree().input().set_feed(nullptr);
    EXPECT_EQ(code, 0);
    for (int i = 0; i < STEP_COUNT; ++i) {
        EXPECT_GT(flow.frame_of[i], 0) << STEP_NAMES[i] << " never came (frame " << frame << ")";
        if (i > 0) {
            EXPECT_GT(flow.frame_of[i], flow.frame_of[i - 1]) << STEP_NAMES[i];
        }
    }
    // The placement is the level's respawn point, the start (no phone paid), both times.
    EXPECT_NEAR(flow.continued_placement.x, flow.first_placement.x, 1.0f);
    EXPECT_NEAR(flow.continued_placement.y, flow.first_placement.y, 1.0f);
}

}  // namespace
}  // namespace game::testing
