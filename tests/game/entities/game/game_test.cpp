// Start-up of the whole game: services, root scene, disclaimer, main menu.
#include <gtest/gtest.h>

#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/game_setup.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

class GameStartTest : public GameFixture {};

TEST_F(GameStartTest, DisclaimerForFiveSecondsThenTheMainMenu) {
    start();
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    run_frames(1);
    EXPECT_NE(root->gui_container->find_child("DisclaimerScreen", false), nullptr);
    EXPECT_EQ(root->gui_container->find_child("MainMenu", false), nullptr);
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
    EXPECT_EQ(root->get_level_spawn_container(), root->level_container);
    auto* level = root->level_container->create_child<engine::Node>("Level");
    auto* shared = level->create_child<engine::Node>("SharedObjects");
    EXPECT_EQ(root->get_level_spawn_container(), shared);
    plain->create_child<engine::Node>("Deep")->create_child<engine::Node>("SharedObjects");
    EXPECT_EQ(root->get_level_spawn_container(), shared);  // only a level's own child counts
}

TEST_F(GameStartTest, ALevelStartedOnItsOwnSpawnsIntoItsSharedObjects) {
    start_game(tree->root(), false, "level1");
    tree->initialize();
    ASSERT_TRUE(run_until([] { return ServiceLocator::player_instance() && ServiceLocator::game_instance(); }));
    engine::Node* level = tree->root()->find_child("level_1", false);
    ASSERT_NE(level, nullptr);
    engine::Node* shared = level->find_child("SharedObjects", false);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(ServiceLocator::game_instance()->level_container->get_child_count(), 0);
    EXPECT_EQ(ServiceLocator::game_instance()->get_level_spawn_container(), shared);
    EXPECT_EQ(SpawnHelper::get_container(), shared);
}

TEST_F(GameStartTest, TheRootSlotEmptiesWhenTheRootLeaves) {
    start();
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    root->queue_free();
    run_frames(1);
    EXPECT_EQ(ServiceLocator::game_instance(), nullptr);
}

TEST_F(GameStartTest, ALevelStartedOnItsOwnHasNoRootAndNoDisclaimer) {
    start(false);
    run_seconds(6);
    EXPECT_EQ(ServiceLocator::game_instance(), nullptr);
    EXPECT_EQ(tree->root()->find_child("DisclaimerScreen"), nullptr);
    EXPECT_EQ(tree->root()->find_child("MainMenu"), nullptr);
}

}  // namespace
}  // namespace game::testing
