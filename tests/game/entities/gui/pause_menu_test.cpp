// The pause menu in a level: pausing with the music eased down and back, RESTART and EXIT,
// and a menu that takes no more input once a level change has begun.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "engine/input/input_event.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/level_ui/pause_menu.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "engine/ui/label.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/global/audio_manager.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/world/level_fixture.h"

namespace game::testing {
namespace {

using Button = PauseMenu::ButtonType;

class PauseMenuTest : public LevelFixture {
protected:
    void SetUp() override {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
        start();
        run_frames(1);
    }
    void key(engine::Key which) {
        for (const bool down : {true, false}) {
            input().parse_input_event(engine::InputEvent::make_key(which, which, down));
            run_frames(1);
        }
    }
    PauseMenu* menu() const {
        GUI* gui = ServiceLocator::gui_instance();
        return gui ? gui->pause_menu : nullptr;
    }
    engine::AudioStreamPlayer* music() const { return ServiceLocator::game_instance()->music_player; }
    // Opens the menu with Escape and moves down to `row`.
    void open_at(Button row) {
        key(engine::Key::ESCAPE);
        ASSERT_TRUE(menu()->is_open());
        while (menu()->current_menu_button() != row) key(engine::Key::DOWN);
    }
};

TEST_F(PauseMenuTest, PausingEasesTheMusicDownWhilePausedAndBackAndBackInputClosesLikeContinue) {
    load("level1");
    ASSERT_NE(menu(), nullptr);
    EXPECT_FALSE(menu()->is_open());
    key(engine::Key::ESCAPE);
    ASSERT_TRUE(menu()->is_open());
    EXPECT_TRUE(tree->paused());
    EXPECT_EQ(menu()->current_menu_button(), Button::CONTINUE);
    const std::vector<Button> rows{Button::CONTINUE, Button::SETTINGS, Button::RESTART, Button::EXIT};
    EXPECT_EQ(menu()->menu_array(), rows);
    // The fade runs while the game is paused: -15 dB within 0.2 s.
    std::vector<float> trace;
    for (int i = 0; i < 14; ++i) {
        run_frames(1);
        trace.push_back(music()->volume_db());
    }
    EXPECT_LT(trace.front(), 0.0f);
    EXPECT_GT(trace.front(), PauseMenu::OPEN_MUSIC_DB);
    EXPECT_FLOAT_EQ(trace.back(), PauseMenu::OPEN_MUSIC_DB);
    for (size_t i = 1; i < trace.size(); ++i) EXPECT_LE(trace[i], trace[i - 1]);

    // Up wraps to EXIT; Escape on the list closes and the music comes back.
    key(engine::Key::UP);
    EXPECT_EQ(menu()->current_menu_button(), Button::EXIT);
    key(engine::Key::ESCAPE);
    EXPECT_FALSE(menu()->is_open());
    EXPECT_FALSE(tree->paused());
    run_seconds(0.25);
    EXPECT_FLOAT_EQ(music()->volume_db(), 0.0f);

    // Each opening starts on CONTINUE, which closes the menu too.
    key(engine::Key::ESCAPE);
    EXPECT_EQ(menu()->current_menu_button(), Button::CONTINUE);
    key(engine::Key::ENTER);
    EXPECT_FALSE(menu()->is_open());
    EXPECT_FALSE(tree->paused());
}

TEST_F(PauseMenuTest, SettingsOpenThePagesWithoutANicknameWhileTheGameStaysPaused) {
    load("level1");
    open_at(Button::SETTINGS);
    key(engine::Key::ENTER);
    ASSERT_TRUE(menu()->is_settings_open());
    EXPECT_FALSE(menu()->settings->has_nickname_row());
    EXPECT_FALSE(menu()->settings->settings_label(SettingsMenu::SettingsButtonType::LOCALISATION)->text().empty());
    // Escape on the page goes back to the list; the menu stays open and the game paused.
    key(engine::Key::ESCAPE);
    EXPECT_FALSE(menu()->is_settings_open());
    EXPECT_TRUE(menu()->is_open());
    EXPECT_TRUE(tree->paused());
    EXPECT_EQ(menu()->current_menu_button(), Button::SETTINGS);
    key(engine::Key::ESCAPE);
    EXPECT_FALSE(menu()->is_open());
    EXPECT_FALSE(tree->paused());
}

TEST_F(PauseMenuTest, PauseIsRefusedWhileInputIsLockedOrTheUpgradesPanelHoldsTheGame) {
    load("level1");
    Global::get().set_input_locked(true);
    key(engine::Key::ESCAPE);
    EXPECT_FALSE(menu()->is_open());
    Global::get().set_input_locked(false);
    GUI* gui = ServiceLocator::gui_instance();
    gui->toggle_updates_menu();
    key(engine::Key::ESCAPE);
    EXPECT_FALSE(menu()->is_open());
    gui->toggle_updates_menu();
    key(engine::Key::ESCAPE);
    EXPECT_TRUE(menu()->is_open());
}

TEST_F(PauseMenuTest, RestartAfterAPaidPhoneStartsTheLevelAtItsStartWithFullHealthAndTheSameCoins) {
    load("level1");
    const engine::Vec2 start = hero()->global_position();
    PlayerData& record = *Global::get().player_data;
    // As if a phone had been paid further on: the respawn point is there.
    record.current_scene_start_position = start + engine::Vec2(600, 0);
    record.current_coins = 37;
    record.current_health = 4;
    open_at(Button::RESTART);
    key(engine::Key::ENTER);
    EXPECT_TRUE(menu() == nullptr || menu()->is_leaving());
    EXPECT_FALSE(tree->paused());
    SceneManager* scenes = SceneManager::instance();
    ASSERT_TRUE(run_until([&] { return !scenes->is_loading && hero() && hero()->get_parent(); }, 900));
    run_frames(40);
    EXPECT_EQ(scenes->current_level, "level1");
    EXPECT_NEAR(hero()->global_position().x, start.x, 1.0f);
    EXPECT_EQ(Global::get().player_data->current_health, Global::get().player_data->max_health);
    EXPECT_EQ(Global::get().player_data->current_coins, 37);
}

TEST_F(PauseMenuTest, RestartInABossFightLoadsThePrecedingLevelAtItsRespawnPoint) {
    load("level1");
    const engine::Vec2 start = hero()->global_position();
    load("level1boss");
    SceneManager* scenes = SceneManager::instance();
    // The fight's opening holds the hero (its intro line waits for a confirm); the menu opens
    // once the battle has begun.
    for (int i = 0; i < 60 && Global::get().input_locked(); ++i) {
        run_frames(28);
        key(engine::Key::ENTER);
    }
    ASSERT_FALSE(Global::get().input_locked());
    run_frames(30);
    open_at(Button::RESTART);
    key(engine::Key::ENTER);
    ASSERT_TRUE(run_until([&] { return scenes->current_level == "level1" && !scenes->is_loading && hero(); }, 900));
    run_frames(40);
    EXPECT_NEAR(hero()->global_position().x, start.x, 1.0f);
    EXPECT_EQ(Global::get().player_data->current_health, Global::get().player_data->max_health);
}

TEST_F(PauseMenuTest, ExitOpensTheMainMenuWithoutItsTitleSequenceAndASecondPressStartsNothing) {
    load("level1");
    open_at(Button::EXIT);
    key(engine::Key::ENTER);
    // Pressed again at once (RESTART is one row up): the menu no longer answers.
    key(engine::Key::UP);
    key(engine::Key::ENTER);
    Game* root = ServiceLocator::game_instance();
    ASSERT_TRUE(run_until([&] { return root->gui_container->find_child("MainMenu", false) != nullptr; }, 120));
    auto* main_menu = dynamic_cast<MainMenu*>(root->gui_container->find_child("MainMenu", false));
    EXPECT_TRUE(main_menu->skip_intro);
    run_seconds(1.0);
    EXPECT_TRUE(main_menu->is_list_visible());
    EXPECT_FALSE(SceneManager::instance()->is_loading) << "no restart began behind the exit";
    EXPECT_EQ(root->level_container->get_child_count(), 0);
    EXPECT_FALSE(tree->paused());
}

TEST_F(PauseMenuTest, RestartThenExitPressedAtOnceMakeOneLevelLoad) {
    load("level1");
    open_at(Button::RESTART);
    key(engine::Key::ENTER);
    key(engine::Key::DOWN);
    key(engine::Key::ENTER);
    SceneManager* scenes = SceneManager::instance();
    ASSERT_TRUE(run_until([&] { return !scenes->is_loading && hero(); }, 900));
    run_frames(30);
    Game* root = ServiceLocator::game_instance();
    EXPECT_EQ(root->gui_container->find_child("MainMenu", false), nullptr);
    EXPECT_EQ(scenes->current_level, "level1");
}

}  // namespace
}  // namespace game::testing
