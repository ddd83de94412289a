// Start-up of the whole game: services, root scene, disclaimer, main menu.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/command_line.h"
#include "engine/platform/window_service.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/player/player_data.h"
#include "game/game_setup.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// The tests bring the game up in different ways: through the fixture with or without its root
// scene, with a level key, and as a complete application from a command line. They then look up
// the root, hero and HUD through ServiceLocator and search the tree for the screens that should or
// should not be there. Most waiting is done by running frames, since nodes come and go as the tree
// is stepped.
class GameStartTest : public GameFixture {};

TEST_F(GameStartTest, DisclaimerForFiveSecondsThenTheMainMenu) {
    start();
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    run_frames(1);
    EXPECT_NE(root->gui_container->find_child("DisclaimerScreen", false), nullptr);
    EXPECT_EQ(root->gui_container->find_child("MainMenu", false), nullptr);
    // With the frame already run this is just under 5 s, and the 0.3 s below passes it. The menu
    // must therefore be missing before the mark and have replaced the disclaimer after it.
    run_seconds(4.9);
    EXPECT_EQ(root->gui_container->find_child("MainMenu", false), nullptr);
    run_seconds(0.3);
    EXPECT_EQ(root->gui_container->find_child("DisclaimerScreen", false), nullptr);
    EXPECT_NE(root->gui_container->find_child("MainMenu", false), nullptr);
}

TEST_F(GameStartTest, SpawnContainerIsTheLevelsSharedObjectsElseTheLevelContainer) {
    start();
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->get_level_spawn_container(), root->level_container);
    auto* plain = root->level_container->create_child<engine::Node>("PlainLevel");
    // A level without a SharedObjects child changes nothing, and the level container stays the
    // answer.
    EXPECT_EQ(root->get_level_spawn_container(), root->level_container);
    auto* level = root->level_container->create_child<engine::Node>("Level");
    auto* shared = level->create_child<engine::Node>("SharedObjects");
    EXPECT_EQ(root->get_level_spawn_container(), shared);
    // PlainLevel comes before Level among the children, so a search through all depths would meet
    // this deeper node first and return it.
    plain->create_child<engine::Node>("Deep")->create_child<engine::Node>("SharedObjects");
    EXPECT_EQ(root->get_level_spawn_container(), shared);  // only a level's own child counts
}

TEST_F(GameStartTest, ALevelStartedOnItsOwnSpawnsIntoItsSharedObjects) {
    start_game(*tree, false, "level1");
    tree->initialize();
    // The hero and the root may appear in different frames, so both are awaited before the tree is
    // inspected.
    ASSERT_TRUE(run_until([] { return ServiceLocator::player_instance() && ServiceLocator::game_instance(); }));
    engine::Node* level = tree->root()->find_child("level_1", false);
    ASSERT_NE(level, nullptr);
    engine::Node* shared = level->find_child("SharedObjects", false);
    ASSERT_NE(shared, nullptr);
    // The level hangs directly under the window's root here and the level container is empty, so
    // the spawn container has to be found by another way than in the test above.
    EXPECT_EQ(ServiceLocator::game_instance()->level_container->get_child_count(), 0);
    EXPECT_EQ(ServiceLocator::game_instance()->get_level_spawn_container(), shared);
    EXPECT_EQ(SpawnHelper::get_container(), shared);
}

TEST_F(GameStartTest, CloseAndBackRequestsSaveAndQuit) {
    struct Case {
        const char* request;
        // A pointer to the signal member lets both requests go through the same steps.
        engine::Signal<> engine::WindowService::*signal;
    };
    const Case cases[] = {
        {"window close", &engine::WindowService::close_requested},
        {"platform back", &engine::WindowService::back_requested},
    };
    int coins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        restart();
        start();
        run_frames(1);
        Game* root = ServiceLocator::game_instance();
        ASSERT_NE(root, nullptr);
        EXPECT_FALSE(window.auto_accept_quit()) << "the game decides what a close does";
        // The coins outlive the restart only through the save: the first round expects 0 and sets
        // 7, and the second must read that 7 back after the close request.
        EXPECT_EQ(Global::instance()->player_data->current_coins, coins) << "saved by the previous request";
        coins += 7;
        Global::instance()->player_data->current_coins = coins;
        (window.*c.signal).emit();
        EXPECT_TRUE(root->is_exit_saved);
        EXPECT_TRUE(tree->quit_requested());
    }
}

TEST_F(GameStartTest, ALevelKeyOnTheCommandLineStartsThatLevelWithItsRootAndHud) {
    engine::Application app(engine::CommandLine({"--headless", "--quit-after=120", "--scene=level1"}));
    bool known = false;
    bool has_root = false;
    bool has_hud = false;
    bool has_hero = false;
    bool level_under_window_root = false;
    // The tree is inspected while the application is about to quit, since the nodes may be gone
    // once run returns. The flags start false, so a signal that did not fire would fail the checks
    // below.
    app.about_to_quit.connect([&] {
        Game* root = ServiceLocator::game_instance();
        has_root = root && root->is_inside_tree() && !root->need_load_main_menu;
        has_hud = root && root->gui_container->find_child("GUI", false) && ServiceLocator::gui_instance();
        has_hero = ServiceLocator::player_instance() != nullptr;
        level_under_window_root = app.tree().root()->find_child("level_1", false) != nullptr;
        EXPECT_EQ(app.tree().root()->find_child("MainMenu"), nullptr);
        EXPECT_EQ(app.tree().root()->find_child("DisclaimerScreen"), nullptr);
    });
    EXPECT_EQ(app.run([&](engine::Application& a) { known = setup(a); }), 0);
    EXPECT_TRUE(known);
    EXPECT_TRUE(has_root);
    EXPECT_TRUE(has_hud);
    EXPECT_TRUE(has_hero);
    EXPECT_TRUE(level_under_window_root);

    engine::Application other(engine::CommandLine({"--headless", "--quit-after=1", "--scene=no_such_level"}));
    other.run([&](engine::Application& a) { known = setup(a); });
    // The first run left this flag true, so false here has to come from the second setup, which
    // turned down the unknown key.
    EXPECT_FALSE(known) << "left to the engine to start on its own";
}

TEST_F(GameStartTest, TheRootSlotEmptiesWhenTheRootLeaves) {
    start();
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    root->queue_free();
    // queue_free puts the deletion off, so a frame has to run before the slot can be seen empty.
    run_frames(1);
    EXPECT_EQ(ServiceLocator::game_instance(), nullptr);
}

TEST_F(GameStartTest, ALevelStartedOnItsOwnHasNoRootAndNoDisclaimer) {
    start(false);
    // Six seconds is longer than the disclaimer's five, so a main menu following it would have
    // appeared by now.
    run_seconds(6);
    EXPECT_EQ(ServiceLocator::game_instance(), nullptr);
    EXPECT_EQ(tree->root()->find_child("DisclaimerScreen"), nullptr);
    EXPECT_EQ(tree->root()->find_child("MainMenu"), nullptr);
}

}  // namespace
}  // namespace game::testing
