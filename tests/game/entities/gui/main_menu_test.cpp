// The title screen: its first-launch sequence, the rows it offers, what START and CONTINUE do
// to the save, and its keys, stick and mouse.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "engine/input/input_event.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "game/entities/player/player_data.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"
#include "tests/game/entities/gui/gui_screen_fixture.h"

namespace game::testing {
namespace {

using Button = MainMenu::ButtonType;
using Phase = MainMenu::Phase;

// SetUp only picks the input map. Each test starts the root itself, drops the disclaimer, prepares
// the save if it needs one and adds the menu last, so that the menu meets that save when it
// appears.
class MainMenuTest : public GuiScreenFixture {
protected:
    void SetUp() override { use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json"); }

    void send(const engine::InputEvent& event) {
        input().parse_input_event(event);
        run_frames(1);
    }
    // Sends the press and the release in separate frames, so one call costs two frames of game
    // time. The modifier is set on both events.
    void key(engine::Key which, bool command = false) {
        for (const bool down : {true, false}) {
            engine::InputEvent event = engine::InputEvent::make_key(which, which, down);
            event.command_modifier = command;
            send(event);
        }
    }
    // Sets the stick's position, which stays until the next call; it does not return to the middle
    // by itself.
    void stick(float value) { send(engine::InputEvent::make_joy_axis(0, engine::JoyAxis::LEFT_Y, value)); }
    // Works in global coordinates, as the mouse events do. The row has to be listed and laid out
    // already for its centre to mean anything.
    engine::Vec2 centre_of(MainMenu& menu, Button row) {
        const engine::Rect2 rect = menu.row_container(row)->get_global_rect();
        return rect.position + rect.size / 2;
    }
    // A save with a started game, the hero recorded in `scene` with 42 coins.
    void store_started_game(SceneManager::Levels scene) {
        Global::get().player_data->current_coins = 42;
        Global::get().player_data->current_scene = static_cast<int>(scene);
        // The record is written after both fields are set, and the started-game flag goes into a
        // section of its own. Callers do this before adding the menu, whose rows depend on it.
        Storage::get().save_player(true);
        Storage::get().save(Storage::SaveSection::NEW_GAME, "is_new_game", true, true);
    }
};

TEST_F(MainMenuTest, TheFirstShowingRunsItsCardsAnimationsAndPromptAndConfirmSkipsOneAnimationAtATime) {
    Game* root = start_root();
    drop_disclaimer(root);
    // Puts the intro music on first, so that the switch to the main title's music at the first
    // skip can be observed.
    AudioManager::get().play_music(root->intro_music());
    // With false the menu runs its whole opening sequence; tests that pass true begin with the
    // list already shown.
    MainMenu* menu = add_screen<MainMenu>(root, false);

    // The cards: the second one first, 3 s each; a confirm does not skip them.
    EXPECT_EQ(menu->phase(), Phase::LOGO_CARDS);
    EXPECT_TRUE(menu->second_logo->visible());
    EXPECT_FALSE(menu->first_logo->visible());
    key(engine::Key::ENTER);
    // The 2.9 s and the two frames of the key press stay just under the card's 3 s, and the next
    // 0.2 s go past it. Had the confirm skipped the card, it would be gone by now.
    run_seconds(2.9);
    EXPECT_TRUE(menu->second_logo->visible());
    run_seconds(0.2);
    EXPECT_FALSE(menu->second_logo->visible());
    EXPECT_TRUE(menu->first_logo->visible());
    // Brings the total to a little over 6 s, the length of both cards, so the first title
    // animation has just begun.
    run_seconds(3.0);
    EXPECT_FALSE(menu->first_logo->visible());
    ASSERT_EQ(menu->phase(), Phase::TITLE_ANIMATIONS);
    EXPECT_EQ(menu->playing_animation(), 0);
    EXPECT_FALSE(menu->is_list_visible());

    // Each confirm ends one animation; the first skip hands the music over to the main title.
    key(engine::Key::ENTER);
    EXPECT_EQ(menu->playing_animation(), 1);
    EXPECT_EQ(root->music_player->stream(), root->main_music());
    key(engine::Key::SPACE);
    // The second skip ends the last animation. The prompt is already visible but not yet accepting
    // presses, which is a phase of its own.
    EXPECT_EQ(menu->phase(), Phase::PROMPT_ARMING);
    EXPECT_TRUE(menu->press_any_button_text->visible());

    // The prompt takes no press in its first 0.3 s; then any key dismisses it and the list
    // follows 0.3 s later with START selected (no game to continue).
    key(engine::Key::X);
    EXPECT_EQ(menu->phase(), Phase::PROMPT_ARMING);
    run_seconds(0.3);
    ASSERT_EQ(menu->phase(), Phase::PROMPT);
    // 0.9 is a push that would move the selection in the list, so it is the amount of stick motion
    // most likely to be taken for a press.
    stick(0.9f);
    EXPECT_EQ(menu->phase(), Phase::PROMPT) << "stick motion does not dismiss";
    key(engine::Key::X);
    EXPECT_EQ(menu->phase(), Phase::LIST_PENDING);
    EXPECT_FALSE(menu->press_any_button_text->visible());
    // Brackets the 0.3 s delay: at 0.25 s plus the key's frames the list is still hidden, and 0.1
    // s later it has to be there.
    run_seconds(0.25);
    EXPECT_FALSE(menu->is_list_visible());
    run_seconds(0.1);
    EXPECT_TRUE(menu->is_list_visible());
    EXPECT_TRUE(menu->version_label->visible());
    EXPECT_EQ(menu->current_menu_button(), Button::START);
}

TEST_F(MainMenuTest, AnAnimationThatPlaysOutLeadsToTheNextWithoutAConfirm) {
    Game* root = start_root();
    drop_disclaimer(root);
    MainMenu* menu = add_screen<MainMenu>(root, false);
    // Passes the two cards of 3 s each, with a tenth to spare so that frame rounding cannot leave
    // the second one up.
    run_seconds(6.1);
    ASSERT_EQ(menu->playing_animation(), 0);
    run_seconds(MainMenu::LOGO_DROP_SECONDS + 0.1);
    EXPECT_EQ(menu->playing_animation(), 1);
    run_seconds(MainMenu::TITLE_INTRO_SECONDS + 0.1);
    // -1 means that no title animation is playing any more.
    EXPECT_EQ(menu->playing_animation(), -1);
    EXPECT_TRUE(menu->press_any_button_text->visible());
    // The drop has to leave the logo at its resting height when it plays to the end.
    EXPECT_EQ(menu->logo->position().y, 34);
}

// One state of the save and the platform, with the rows expected from top to bottom and the row
// selected at first.
struct RowCase {
    const char* name;
    bool started_game;
    SceneManager::Levels scene;
    bool web;
    bool update_known;
    std::vector<Button> rows;
    Button selected;
};

TEST_F(MainMenuTest, TheRowsFollowTheSaveTheRecordedLevelThePlatformAndAKnownUpdate) {
    using L = SceneManager::Levels;
    // CONTINUE needs a started game whose recorded level is not one of the three finales; a boss
    // level still counts. The browser has no EXIT row. UPDATE goes before EXIT, or last where
    // there is none. The selection starts on CONTINUE if it is listed and otherwise on START.
    const std::vector<RowCase> cases = {
        {"fresh save", false, L::Level1, false, false, {Button::START, Button::SETTINGS, Button::EXIT}, Button::START},
        {"started game",
         true,
         L::Level3,
         false,
         false,
         {Button::CONTINUE, Button::START, Button::SETTINGS, Button::EXIT},
         Button::CONTINUE},
        {"boss level recorded",
         true,
         L::Level2Boss,
         false,
         false,
         {Button::CONTINUE, Button::START, Button::SETTINGS, Button::EXIT},
         Button::CONTINUE},
        {"finale 1", true, L::LevelFinal1, false, false, {Button::START, Button::SETTINGS, Button::EXIT}, Button::START},
        {"finale 2", true, L::LevelFinal2, false, false, {Button::START, Button::SETTINGS, Button::EXIT}, Button::START},
        {"finale 3", true, L::LevelFinal3, false, false, {Button::START, Button::SETTINGS, Button::EXIT}, Button::START},
        {"browser, started", true, L::Level2, true, false, {Button::CONTINUE, Button::START, Button::SETTINGS},
         Button::CONTINUE},
        {"browser, fresh", false, L::Level1, true, false, {Button::START, Button::SETTINGS}, Button::START},
        {"update known",
         true,
         L::Level2,
         false,
         true,
         {Button::CONTINUE, Button::START, Button::SETTINGS, Button::UPDATE, Button::EXIT},
         Button::CONTINUE},
        {"browser, update known", false, L::Level1, true, true, {Button::START, Button::SETTINGS, Button::UPDATE},
         Button::START},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game* root = start_root();
        drop_disclaimer(root);
        if (c.started_game) store_started_game(c.scene);
        // The platform and the known update are given in the set-up callback. An update that is
        // reported while the list is already on screen has its own test below.
        MainMenu* menu = add_screen<MainMenu>(root, [&](MainMenu& m) {
            m.skip_intro = true;
            m.is_web = c.web;
            if (c.update_known) m.on_update_found("1.4.0", "https://example.invalid/download");
        });
        EXPECT_EQ(menu->menu_array(), c.rows);
        EXPECT_EQ(menu->current_menu_button(), c.selected);
        // Goes through every kind of button and not just the expected ones, so that a row left
        // visible by mistake or a second cursor is caught. The cast relies on the values running
        // from 0 without gaps.
        for (size_t i = 0; i < MainMenu::BUTTON_COUNT; ++i) {
            const auto row = static_cast<Button>(i);
            const bool listed = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
            EXPECT_EQ(menu->row_container(row)->is_visible_in_tree(), listed) << i;
            EXPECT_EQ(menu->row_cursor(row)->visible(), row == c.selected) << i;
        }
        if (c.update_known) {
            // Only the version number is looked for, so the rest of the label's wording may
            // change.
            EXPECT_NE(menu->row_label(Button::UPDATE)->text().find("1.4.0"), std::string::npos);
        }
        // The next case starts on an empty data folder.
        restart();
        std::error_code ec;
        // Removing the folder keeps a started game from adding CONTINUE to the next case:
        // "browser, fresh" directly follows "browser, started". The error_code overloads report
        // failure without throwing.
        std::filesystem::remove_all(data_dir, ec);
        std::filesystem::create_directories(data_dir, ec);
    }
}

TEST_F(MainMenuTest, AnUpdateReportedWhileTheListIsShownGoesInBeforeExitAndTheKeysPassThroughIt) {
    Game* root = start_root();
    drop_disclaimer(root);
    MainMenu* menu = add_screen<MainMenu>(root, true);
    menu->on_update_found("2.0.1", "ftp://example.invalid/not-a-web-page");
    const std::vector<Button> rows{Button::START, Button::SETTINGS, Button::UPDATE, Button::EXIT};
    ASSERT_EQ(menu->menu_array(), rows);
    // The order in the array does not prove the order on screen, so the positions are compared
    // too.
    EXPECT_LT(menu->row_container(Button::UPDATE)->position().y, menu->row_container(Button::EXIT)->position().y);
    // The arrow key and S both step down: START to SETTINGS, then SETTINGS to UPDATE.
    key(engine::Key::DOWN);
    key(engine::Key::S);
    EXPECT_EQ(menu->current_menu_button(), Button::UPDATE);
    // An address that is no web page opens nothing, and nothing else changes.
    key(engine::Key::ENTER);
    // The row was confirmed, yet no action may count as started, or the menu would ignore the keys
    // that follow.
    EXPECT_FALSE(menu->is_action_started());
    EXPECT_EQ(menu->menu_array(), rows);
    key(engine::Key::DOWN);
    EXPECT_EQ(menu->current_menu_button(), Button::EXIT);
    key(engine::Key::DOWN);
    EXPECT_EQ(menu->current_menu_button(), Button::START) << "down wraps";
    key(engine::Key::UP);
    EXPECT_EQ(menu->current_menu_button(), Button::EXIT) << "up wraps";
    // The stick steps once per push past 0.7 and again only after it came back.
    stick(0.5f);
    EXPECT_EQ(menu->current_menu_button(), Button::EXIT);
    // 0.5 was too weak; 0.8 passes 0.7 and steps from EXIT round to START. 0.9 belongs to the same
    // push and does nothing. 0.1 ends the push, so that -0.8 can step up, back to EXIT.
    stick(0.8f);
    EXPECT_EQ(menu->current_menu_button(), Button::START);
    stick(0.9f);
    EXPECT_EQ(menu->current_menu_button(), Button::START);
    stick(0.1f);
    stick(-0.8f);
    EXPECT_EQ(menu->current_menu_button(), Button::EXIT);
}

TEST_F(MainMenuTest, SettingsOpensThePagesInPlaceOfTheListAndBackReturnsToIt) {
    Game* root = start_root();
    drop_disclaimer(root);
    MainMenu* menu = add_screen<MainMenu>(root, true);
    menu->select(Button::SETTINGS);
    key(engine::Key::ENTER);
    ASSERT_TRUE(menu->is_settings_open());
    EXPECT_TRUE(menu->settings->has_nickname_row());
    EXPECT_FALSE(menu->is_list_visible());
    EXPECT_FALSE(menu->logo->visible());
    // Keys move the page's rows, not the hidden list's.
    key(engine::Key::DOWN);
    // One press moves the page from its first row to SCALE, while the hidden list keeps SETTINGS
    // selected.
    EXPECT_EQ(menu->settings->current_settings_button, SettingsMenu::SettingsButtonType::SCALE);
    EXPECT_EQ(menu->current_menu_button(), Button::SETTINGS);
    key(engine::Key::ESCAPE);
    EXPECT_FALSE(menu->is_settings_open());
    EXPECT_TRUE(menu->is_list_visible());
    EXPECT_TRUE(menu->logo->visible());
    EXPECT_EQ(menu->current_menu_button(), Button::SETTINGS);
    // A single step from SETTINGS to EXIT shows that the list has the keys again and that the
    // press made on the page was not counted here.
    key(engine::Key::DOWN);
    EXPECT_EQ(menu->current_menu_button(), Button::EXIT);
}

TEST_F(MainMenuTest, StartClearsTheProgressPlaysTheIntroAndLoadsLevelOne) {
    Game* root = start_root();
    drop_disclaimer(root);
    Storage& storage = Storage::get();
    store_started_game(SceneManager::Levels::Level3);
    // Puts something into the LEVEL section, so that its absence after START proves a deletion and
    // not an empty start.
    storage.save(Storage::SaveSection::LEVEL, "scene_transition_level_1", true);
    // Three shots of the run behind: a lifetime count and a run count.
    for (int i = 0; i < 3; ++i) EventBus::get().on_player_weapon_fire.emit();
    AchievementManager& achievements = AchievementManager::get();
    ASSERT_EQ(achievements.get_progress("run_shots"), 3);
    // Read before START is chosen, to compare the lifetime count with itself; its absolute value
    // does not matter here.
    const int64_t lifetime_shots = achievements.get_progress("shots");
    MainMenu* menu = add_screen<MainMenu>(root, true);
    menu->select(Button::START);

    key(engine::Key::ENTER);
    EXPECT_TRUE(menu->is_action_started());
    // These checks come right after the key, long before the fade ends: the progress is cleared on
    // the confirm itself, not when the level loads.
    EXPECT_EQ(achievements.get_progress("run_shots"), 0) << "the run's statistics start again";
    EXPECT_EQ(achievements.get_progress("shots"), lifetime_shots) << "the lifetime ones stay";
    EXPECT_EQ(Global::get().player_data->current_coins, 0) << "a fresh record";
    EXPECT_EQ(Global::get().player_data->current_scene, PlayerData::DEFAULT_SCENE);
    // Only the progress goes. The LEVEL section is removed, while the settings survive and the
    // NEW_GAME section is present.
    EXPECT_FALSE(storage.check_section_exists(Storage::SaveSection::LEVEL));
    EXPECT_TRUE(storage.check_section_exists(Storage::SaveSection::NEW_GAME));
    EXPECT_TRUE(storage.check_section_key_exists(Storage::SaveSection::SETTINGS, "language"));
    // The screen fades to black over 1 s, then the intro plays; keys do nothing meanwhile.
    key(engine::Key::UP);
    EXPECT_EQ(menu->current_menu_button(), Button::START);
    // Just past the 1 s fade: the list is gone and the intro is on, but no load has begun, because
    // the level waits for the intro to end.
    run_seconds(1.1);
    EXPECT_FALSE(menu->is_list_visible());
    ASSERT_NE(menu->intro, nullptr);
    EXPECT_TRUE(menu->intro->visible());
    SceneManager* scenes = SceneManager::instance();
    EXPECT_FALSE(scenes->is_loading);
    // The action is held down for the whole wait, not tapped, and let go once loading has begun.
    // The limit of 300 makes the test fail if the skip is ignored, instead of sitting through the
    // intro.
    input().action_press("dialog_skip");
    ASSERT_TRUE(run_until([scenes] { return scenes->is_loading; }, 300));
    input().action_release("dialog_skip");
    EXPECT_EQ(scenes->current_level, "level1");
    ASSERT_TRUE(run_until([scenes] { return !scenes->is_loading; }));
    // The finished load must also have removed the title screen from the container.
    EXPECT_EQ(root->gui_container->find_child("MainMenu", false), nullptr);
}

TEST_F(MainMenuTest, ContinueLoadsTheRecordedLevelAndLeavesTheSaveAsItWas) {
    Game* root = start_root();
    drop_disclaimer(root);
    store_started_game(SceneManager::Levels::Level2);
    MainMenu* menu = add_screen<MainMenu>(root, true);
    ASSERT_EQ(menu->current_menu_button(), Button::CONTINUE);
    key(engine::Key::SPACE);
    EXPECT_TRUE(menu->is_action_started());
    SceneManager* scenes = SceneManager::instance();
    // Both conditions are needed: is_loading is also false before the load has begun, so testing
    // it alone could end the wait too early.
    ASSERT_TRUE(run_until([scenes] { return scenes->current_level == "level2" && !scenes->is_loading; }));
    // The 42 coins stored at the start tell the continued record from a fresh one, which has 0.
    EXPECT_EQ(Global::get().player_data->current_coins, 42);
    EXPECT_TRUE(Storage::get().check_section_exists(Storage::SaveSection::NEW_GAME));
}

// A confirm pressed with a desktop modifier is that desktop's command (Alt+Enter switches full
// screen): it neither dismisses the prompt nor chooses a row; and with a game to continue the
// row a habitual confirm lands on is CONTINUE, never START.
TEST_F(MainMenuTest, ADesktopCommandIsNoPressAndAHabitualConfirmContinuesTheGame) {
    Game* root = start_root();
    drop_disclaimer(root);
    store_started_game(SceneManager::Levels::Level2);
    MainMenu* menu = add_screen<MainMenu>(root, false);
    // Waits in steps of a second and confirms only while a title animation runs, so no key can
    // dismiss the prompt it is heading for. About 6 s of cards, two skips and the prompt's short
    // delay fit within ten rounds.
    for (int i = 0; i < 10 && menu->phase() != Phase::PROMPT; ++i) {
        run_seconds(1.0);
        if (menu->phase() == Phase::TITLE_ANIMATIONS) key(engine::Key::ENTER);
    }
    ASSERT_EQ(menu->phase(), Phase::PROMPT);
    for (const engine::Key which : {engine::Key::ENTER, engine::Key::KP_ENTER, engine::Key::SPACE}) {
        // All three confirm keys are tried with the modifier, because the prompt otherwise accepts
        // any key.
        key(which, true);
        EXPECT_EQ(menu->phase(), Phase::PROMPT);
    }
    key(engine::Key::ENTER);
    // Longer than the 0.3 s between the dismissed prompt and the list, so the next key reaches a
    // list that takes input.
    run_seconds(0.4);
    ASSERT_TRUE(menu->is_ready_for_input());
    key(engine::Key::ENTER, true);
    EXPECT_FALSE(menu->is_action_started());
    // The very same key without the modifier is accepted, which shows that the press before it was
    // refused for the modifier alone.
    key(engine::Key::ENTER);
    EXPECT_TRUE(menu->is_action_started());
    EXPECT_EQ(Global::get().player_data->current_coins, 42) << "the game is continued, not wiped";
}

TEST_F(MainMenuTest, TheMouseSelectsAndChoosesRowsOnlyWhileMouseControlsAreOn) {
    Game* root = start_root();
    drop_disclaimer(root);
    MainMenu* menu = add_screen<MainMenu>(root, true);
    run_seconds(0.5);  // past the mouse guard of the start-up
    const engine::Vec2 settings = centre_of(*menu, Button::SETTINGS);
    const engine::Vec2 exit = centre_of(*menu, Button::EXIT);

    // First the motion onto SETTINGS with mouse controls off, then the identical motion with them
    // on, so the setting is the only difference.
    Global::get().mouse_controls_enabled = false;
    send(engine::InputEvent::make_mouse_motion(settings, {1, 1}));
    EXPECT_EQ(menu->current_menu_button(), Button::START);

    Global::get().mouse_controls_enabled = true;
    send(engine::InputEvent::make_mouse_motion(settings, {1, 1}));
    EXPECT_EQ(menu->current_menu_button(), Button::SETTINGS);
    send(engine::InputEvent::make_mouse_motion({4, 4}, {1, 1}));
    EXPECT_EQ(menu->current_menu_button(), Button::SETTINGS) << "off every row nothing changes";
    // Only the left button chooses.
    send(engine::InputEvent::make_mouse_button(engine::MouseButton::RIGHT, true, exit));
    // The right button is pressed over EXIT itself, so a quit here could only mean that the wrong
    // button was accepted.
    EXPECT_FALSE(tree->quit_requested());
    // No motion onto EXIT is sent before this press: the click alone has to move the selection
    // from SETTINGS and choose the row in one go.
    send(engine::InputEvent::make_mouse_button(engine::MouseButton::LEFT, true, exit));
    EXPECT_EQ(menu->current_menu_button(), Button::EXIT);
    // Leaving through the menu must also have marked the exit as saved, not merely asked the tree
    // to quit.
    EXPECT_TRUE(root->is_exit_saved);
    EXPECT_TRUE(tree->quit_requested());
}

TEST_F(MainMenuTest, AMousePressDismissesThePromptOnlyWhileMouseControlsAreOn) {
    Game* root = start_root();
    drop_disclaimer(root);
    MainMenu* menu = add_screen<MainMenu>(root, false);
    // 6.1 s pass the two cards, the two confirms skip the two animations, and 0.4 s outlast the
    // prompt's first 0.3 s, in which a press would be ignored anyway.
    run_seconds(6.1);
    key(engine::Key::ENTER);
    key(engine::Key::ENTER);
    run_seconds(0.4);
    ASSERT_EQ(menu->phase(), Phase::PROMPT);
    Global::get().mouse_controls_enabled = false;
    send(engine::InputEvent::make_mouse_button(engine::MouseButton::LEFT, true, {128, 112}));
    EXPECT_EQ(menu->phase(), Phase::PROMPT);
    Global::get().mouse_controls_enabled = true;
    // The prompt takes the right button as well, unlike the rows of the list, which only the left
    // one chooses.
    send(engine::InputEvent::make_mouse_button(engine::MouseButton::RIGHT, true, {128, 112}));
    EXPECT_EQ(menu->phase(), Phase::LIST_PENDING);
}

}  // namespace
}  // namespace game::testing
