// Start-up of the whole game: services, root scene, disclaimer, main menu.
#include <gtest/gtest.h>

#include "engine/render/canvas_layer.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

// Starts the game through the fixture and steps its clock, looking up children of the root's gui
// container by name to see which screen is up on either side of the five-second mark.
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
    // The single frame and the 4.9 seconds above stay short of five; 0.3 more brings the total to
    // about 5.2, past the switch with room for frame rounding.
    run_seconds(0.3);
    EXPECT_EQ(root->gui_container->find_child("DisclaimerScreen", false), nullptr);
    EXPECT_NE(root->gui_container->find_child("MainMenu", false), nullptr);
}

}  // namespace
}  // namespace game::testing
