// The start-up notice, the title screen and the level HUD, and the translation tables they
// read.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/translation_server.h"
#include "engine/io/translation_table.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/dialog_system/update_informer.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/level_ui/pause_menu.h"
#include "game/entities/gui/level_ui/update.h"
#include "game/entities/gui/level_ui/updates_menu.h"
#include "game/entities/gui/menu_list.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "game/entities/gui/settings/settings_test_host.h"
#include "game/entities/player/player_data.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/entities/gui/gui_screen_fixture.h"

namespace game::testing {
namespace {

using GuiScreensTest = GuiScreenFixture;

TEST_F(GuiScreensTest, DisclaimerShowsTheThreeTextsInOrderAndHoldsFiveSecondsWhilePaused) {
    Game* root = start_root();
    DisclaimerScreen* screen = disclaimer(root);
    ASSERT_NE(screen, nullptr);
    std::string expected;
    for (const char* key : {"DISCLAIMER_1", "DISCLAIMER_2", "DISCLAIMER_3"}) {
        const std::string text = engine::tr(key);
        // A key without a translation comes back as itself, so equality here means the text is
        // missing from the tables.
        ASSERT_NE(text, key) << "untranslated " << key;
        // The separator goes before every text but the first, giving "A\n\nB\n\nC" with no blank
        // line at either end.
        expected += (expected.empty() ? "" : "\n\n") + text;
    }
    EXPECT_EQ(screen->text_label->text(), expected);
    EXPECT_TRUE(screen->text_label->is_visible_in_tree());

    // The notice has to keep its own time while the tree is paused. The frame from start_root()
    // and these 4.9 s stay under 5 s, and the next 0.2 s go past it.
    tree->set_paused(true);
    run_seconds(4.9);
    EXPECT_EQ(disclaimer(root), screen);
    EXPECT_FALSE(has_main_menu(root));
    run_seconds(0.2);
    // The screen is looked up again because `screen` points at a freed node by now and may not be
    // read.
    EXPECT_EQ(disclaimer(root), nullptr);
    EXPECT_TRUE(has_main_menu(root));
}

// Freeing the notice after 2 s must also end whatever waits on it. The 6 s that follow reach 8 s
// in all, well past the 5 s at which the signal and the menu would have come.
TEST_F(GuiScreensTest, DisclaimerFreedEarlyNeverFinishesAndNoMenuComes) {
    Game* root = start_root();
    DisclaimerScreen* screen = disclaimer(root);
    ASSERT_NE(screen, nullptr);
    int finished = 0;
    screen->finished.connect([&finished] { ++finished; });
    run_seconds(2.0);
    drop_disclaimer(root);
    run_seconds(6.0);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(has_main_menu(root));
    EXPECT_EQ(root->gui_container->get_child_count(), 0);
}

TEST_F(GuiScreensTest, HudTakesItsSlotAndTogglesTheUpgradesPanelWithPause) {
    Game* root = start_root();
    drop_disclaimer(root);
    GUI* gui = add_screen<GUI>(root);
    EXPECT_EQ(ServiceLocator::gui_instance(), gui);
    EXPECT_FALSE(gui->updates_menu_container->visible());
    EXPECT_FALSE(gui->money_counter->visible());
    // Actions are taken once the opening fade is over.
    run_seconds(GUI::OPENING_FADE_SEC);
    std::vector<bool> announced;
    // Records the flag of each announcement in order, so a missing, doubled or swapped one shows
    // up in the comparison further down.
    EventBus::instance()->ui_show_update_menu.connect(gui, [&announced](bool open) { announced.push_back(open); });

    tap(GUI::ACTION_UPDATES_MENU);
    EXPECT_TRUE(gui->is_updates_menu_open());
    EXPECT_TRUE(tree->paused());
    EXPECT_TRUE(gui->money_counter->visible());
    // Still heard while the game is paused.
    tap(GUI::ACTION_UPDATES_MENU);
    EXPECT_FALSE(gui->is_updates_menu_open());
    EXPECT_FALSE(tree->paused());
    // The counter may go one frame later than the panel, so it is checked after an extra frame,
    // while the panel and the pause are checked straight after the tap.
    run_frames(1);
    EXPECT_FALSE(gui->money_counter->visible());
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));

    // A tap under the lock is dropped, not stored. If it were kept, it and the tap after unlocking
    // would open the panel and close it again, and the last check would fail.
    Global::instance()->set_input_locked(true);
    tap(GUI::ACTION_UPDATES_MENU);
    EXPECT_FALSE(gui->is_updates_menu_open());
    EXPECT_FALSE(tree->paused());
    Global::instance()->set_input_locked(false);
    tap(GUI::ACTION_UPDATES_MENU);
    EXPECT_TRUE(gui->is_updates_menu_open());

    // A freed HUD reads as absent.
    gui->queue_free();
    run_frames(1);
    EXPECT_EQ(ServiceLocator::gui_instance(), nullptr);
}

// Follows the counter through its event bus signals: the amount, show, hide with a fade time, and
// show with a timeout. The amount is updated whether or not the counter is visible, so it is right
// when next shown.
TEST_F(GuiScreensTest, CoinCounterShowsFadesOutAndCounts) {
    Game* root = start_root();
    drop_disclaimer(root);
    GUI* gui = add_screen<GUI>(root);
    EventBus* bus = EventBus::instance();

    bus->on_player_money_count_changed.emit(42);
    EXPECT_EQ(gui->money_label->text(), "42");
    bus->ui_show_money_counter.emit();
    EXPECT_TRUE(gui->money_counter->visible());

    bus->ui_hide_money_counter.emit(1.0);
    run_seconds(0.5);
    EXPECT_TRUE(gui->money_counter->visible());
    // Half of a 1 s fade leaves alpha at 0.5. The tolerance of 0.05 equals three frames of 1/60 s.
    EXPECT_NEAR(gui->money_counter->modulate().a, 0.5f, 0.05f);
    run_seconds(0.6);
    EXPECT_FALSE(gui->money_counter->visible());
    // Opacity is restored once the counter is hidden. Left at 0, the next show would make it
    // visible but fully transparent.
    EXPECT_EQ(gui->money_counter->modulate(), engine::Color::WHITE);

    // Shown again during a fade: the fade stops and the counter stays at full opacity.
    bus->ui_show_money_counter.emit();
    bus->ui_hide_money_counter.emit(1.0);
    run_seconds(0.5);
    bus->ui_show_money_counter.emit();
    // This reaches 1.5 s after the hide, while the old fade would have ended at 1.0 s. A fade
    // still running would have hidden the counter by now.
    run_seconds(1.0);
    EXPECT_TRUE(gui->money_counter->visible());
    EXPECT_EQ(gui->money_counter->modulate(), engine::Color::WHITE);

    bus->ui_show_money_counter_with_timeout.emit(0.5);
    run_seconds(0.25);
    EXPECT_TRUE(gui->money_counter->visible());
    // 0.25 + 0.35 = 0.6 s, just past the timeout of 0.5 s.
    run_seconds(0.35);
    EXPECT_FALSE(gui->money_counter->visible());
    bus->on_player_money_count_changed.emit(7);
    EXPECT_EQ(gui->money_label->text(), "7");
}

// Every text fits its box in every language, in glyphs the font has.
TEST_F(GuiScreensTest, ScreensFitTheirTextsInEveryLanguage) {
    Game* root = start_root();
    drop_disclaimer(root);
    for (int lang = 0; lang < Global::LANGUAGE_COUNT; ++lang) {
        // The language is set before any screen is made, so each screen builds its texts in the
        // language under test.
        Global::instance()->set_language(static_cast<Global::Language>(lang));
        SCOPED_TRACE(Global::instance()->locale_code());
        // Checks the width against the caller's limit, since some texts have less room than their
        // box, and the height against the label's own box. Each character must also have a glyph
        // in the label's font.
        auto check_label = [](const engine::Label& label, int max_width) {
            EXPECT_LE(label.get_content_width(), max_width) << label.text();
            EXPECT_LE(label.get_content_height(), static_cast<int>(label.size().y)) << label.text() << " " << label.name();
            const std::string& text = label.text();
            for (size_t pos = 0; pos < text.size();) {
                // Moves `pos` past one whole character, which is why the loop has no step of its
                // own. Going byte by byte would split every letter outside ASCII.
                const char32_t cp = engine::utf8_next(text, pos);
                // A line break is layout and needs no glyph.
                if (cp != U'\n') {
                    EXPECT_TRUE(label.font()->has_glyph(cp)) << "U+" << std::hex << uint32_t(cp);
                }
            }
        };
        auto* notice = add_screen<DisclaimerScreen>(root);
        check_label(*notice->text_label, static_cast<int>(notice->text_label->size().x));
        auto* menu = add_screen<MainMenu>(root, true);
        for (size_t i = 0; i < MainMenu::BUTTON_COUNT; ++i) {
            check_label(*menu->row_label(static_cast<MainMenu::ButtonType>(i)), 200);
        }
        check_label(*menu->press_any_button_text, 240);
        auto* gui = add_screen<GUI>(root);
        // A pause row's cursor stands 13 px before its text, inside the panel.
        for (size_t i = 0; i < PauseMenu::BUTTON_COUNT; ++i) {
            const engine::Label& label = *gui->pause_menu->row_label(static_cast<PauseMenu::ButtonType>(i));
            // The gap is taken off on both sides: with 13 px, a label 120 px wide leaves 94 px for
            // the text.
            check_label(label, static_cast<int>(label.size().x) - 2 * MenuList::MENU_CURSOR_GAP);
        }
        // Walks all labels under the HUD, so a new one is covered without being listed here. It is
        // called again after every change, because the same labels are filled with other texts.
        auto check_hud = [&] {
            for (engine::Node* node : gui->find_children("*")) {
                if (auto* label = dynamic_cast<engine::Label*>(node)) check_label(*label, static_cast<int>(label->size().x));
            }
        };
        // Every slot's description and figures in the upgrades panel, and each notice text.
        for (Update* slot : gui->updates_menu->updates_list) {
            gui->updates_menu->select(slot);
            check_hud();
        }
        for (const bool done : {false, true}) {
            for (int type = 0; type < Global::UPGRADE_TYPE_COUNT; ++type) {
                const auto notice = UpdateInformer::notice_for(static_cast<Global::UpgradeType>(type), 3, 3, done);
                gui->update_informer->show_update_informer(notice.animation, notice.icon_text, notice.message);
                check_hud();
            }
        }
        // The settings and controls pages of both hosts, every value of every value row.
        for (const bool pause_copy : {false, true}) {
            auto scene = engine::SceneRegistry::instance().instantiate(SettingsTestHost::SCENE_PATH);
            auto* host = dynamic_cast<SettingsTestHost*>(scene.get());
            // Set before the host enters the tree, so that the host already knows which copy it is
            // when it starts up.
            host->pause_copy = pause_copy;
            root->gui_container->add_child_node(std::move(scene));
            run_frames(1);
            SettingsMenu* pages = host->settings_menu();
            auto check_pages = [&] {
                for (engine::Label* label : pages->all_labels()) check_label(*label, static_cast<int>(label->size().x));
            };
            const Global::Language language = Global::instance()->language();
            for (int row = 0; row < SettingsMenu::VALUE_ROW_COUNT; ++row) {
                pages->select_settings_button(static_cast<SettingsMenu::SettingsButtonType>(row));
                // LOCALISATION shows the current language only; the volumes are numbers.
                const int values = row == 0 || row == 3 || row == 4 ? 1 : row < 3 ? 4 : 2;
                // Rows 0, 3 and 4 get one pass with nothing changed, rows 1 and 2 get four steps,
                // and the rows from 5 on get two. A new row or value needs the counts above
                // adjusted.
                for (int i = 0; i < values; ++i) {
                    if (values > 1) pages->change_setting(1);
                    check_pages();
                }
            }
            // Stepping row 0 would switch the language in the middle of a pass, and everything
            // checked after that would be measured in the wrong one.
            ASSERT_EQ(Global::instance()->language(), language);
            pages->open_controls();
            check_pages();
            // Only queued here: the node goes away in a later frame, either the one run for the
            // second host or the one that closes the language pass.
            host->queue_free();
        }
        // The casts give the three different screen types one common type, which the braced list
        // needs.
        for (engine::Node* screen : {static_cast<engine::Node*>(notice), static_cast<engine::Node*>(menu),
                                     static_cast<engine::Node*>(gui)}) {
            screen->queue_free();
        }
        // Lets the queued screens go before the next language adds its own set.
        run_frames(1);
    }
}

// The tables: well formed, all twelve languages, and every key the screens use in each.
TEST(GuiTranslationTables, EveryKeyUsedIsTranslatedInEveryLanguage) {
    // Kept as a set, so the comparison with a table's columns ignores their order.
    const std::set<std::string> locales(Global::LOCALE_CODES.begin(), Global::LOCALE_CODES.end());
    std::set<std::string> used;
    used.insert(DisclaimerScreen::TEXT_KEYS.begin(), DisclaimerScreen::TEXT_KEYS.end());
    used.insert(MainMenu::ROW_KEYS.begin(), MainMenu::ROW_KEYS.end());
    used.insert(MainMenu::PRESS_ANY_BUTTON_KEY);
    used.insert(PauseMenu::ROW_KEYS.begin(), PauseMenu::ROW_KEYS.end());
    used.insert(PauseMenu::TITLE_KEY);
    used.insert(GUI::TEXT_KEYS.begin(), GUI::TEXT_KEYS.end());
    used.insert(SettingsMenu::SETTINGS_ROW_KEYS.begin(), SettingsMenu::SETTINGS_ROW_KEYS.end());
    used.insert(SettingsMenu::CONTROLS_ROW_KEYS.begin(), SettingsMenu::CONTROLS_ROW_KEYS.end());
    used.insert(SettingsMenu::TEXT_KEYS.begin(), SettingsMenu::TEXT_KEYS.end());
    used.insert(std::begin(UpdatesMenu::TEXT_KEYS), std::end(UpdatesMenu::TEXT_KEYS));
    used.insert(std::begin(UpdateInformer::TEXT_KEYS), std::end(UpdateInformer::TEXT_KEYS));

    std::set<std::string> found;
    const std::filesystem::path folder = std::filesystem::path(MEKKANAUT_SOURCE_DIR) / "assets" / "i18n";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Other files in the folder are passed over. If no table were left, `found` would stay
        // empty and every used key would be reported at the end.
        if (entry.path().extension() != ".csv") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::vector<std::string> notes;
        const auto table = engine::TranslationTable::from_csv(text.str(), &error, &notes);
        // Stops the test here, since everything below reads through `table`.
        ASSERT_TRUE(table) << error;
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(notes.empty()) << notes.front();
        EXPECT_EQ(std::set<std::string>(table->locales().begin(), table->locales().end()), locales);
        // Every key of the table in every language, none left empty or in English.
        std::set<std::string> keys;
        for (const std::string& locale : table->locales()) {
            // Collects keys from all languages and not from English alone, so a key present in
            // just one column is still noticed.
            for (const auto& [key, value] : *table->messages(locale)) keys.insert(key);
        }
        for (const std::string& key : keys) {
            const engine::TextMap& english = *table->messages("en");
            for (const std::string& locale : locales) {
                const engine::TextMap* messages = table->messages(locale);
                const auto it = messages->find(key);
                // Has to stop the test, because the lines below read through the iterator.
                ASSERT_NE(it, messages->end()) << key << " has no " << locale;
                EXPECT_FALSE(it->second.empty()) << key << " in " << locale;
                if (locale != "en") {
                    // The whole text is compared, so a word that happens to be spelt as in English
                    // fails too. Keep this in mind when adding short entries.
                    EXPECT_NE(it->second, english.at(key)) << key << " in " << locale << " is English";
                }
            }
        }
        // Gathered over all tables, so a key may live in whichever table suits it. What counts is
        // that at least one has it.
        found.insert(keys.begin(), keys.end());
    }
    for (const std::string& key : used) EXPECT_TRUE(found.contains(key)) << key << " is in no table";
}

}  // namespace
}  // namespace game::testing
