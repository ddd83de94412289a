// The settings and controls pages as a player drives them in both hosts: navigation, value
// rows that apply and store at once (and read back after a restart), rebinding from synthetic
// key, button, stick and trigger events, and the nickname field.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/input/input_device_service.h"
#include "engine/scene/scene_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "game/entities/gui/settings/settings_test_host.h"
#include "game/global/analytics.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::InputEvent;
using engine::JoyAxis;
using engine::JoyButton;
using engine::Key;
using Settings = SettingsMenu::SettingsButtonType;
using Controls = SettingsMenu::ControlsButtonType;

// Works on a live game: open() has to run before the other helpers, because host and menu stay
// null until then. Input goes in as synthetic events and results are read from the menu, Global or
// Storage.
class SettingsMenuTest : public GameFixture {
protected:
    SettingsMenuTest() {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    }
    // Starts the game and opens the pages on a host (the pause menu's copy with `pause_copy`).
    void open(bool pause_copy = false) {
        // A second open() in one test reuses the running game and adds another host to it; the
        // game is started when there is no tree or no game instance.
        if (!tree || !ServiceLocator::game_instance()) start();
        Game* root = ServiceLocator::game_instance();
        ASSERT_NE(root, nullptr);
        run_frames(2);
        if (engine::Node* disclaimer = root->gui_container->find_child("DisclaimerScreen", false)) disclaimer->queue_free();
        auto scene = engine::SceneRegistry::instance().instantiate(SettingsTestHost::SCENE_PATH);
        // The raw pointer is taken while the scene is still owned here. The add_child_node() call
        // below moves that ownership away, and host stays a plain observer.
        host = dynamic_cast<SettingsTestHost*>(scene.get());
        ASSERT_NE(host, nullptr);
        // Set before the host joins the tree, so the choice of copy is already made when the host
        // comes alive there.
        host->pause_copy = pause_copy;
        root->gui_container->add_child_node(std::move(scene));
        // The host gets one frame in the tree before its menu is asked for.
        run_frames(1);
        menu = host->settings_menu();
        ASSERT_TRUE(menu->is_settings_shown());
    }
    // Runs a frame after each event, so the next line of a test sees the effect and two events
    // never share a frame.
    void send(const InputEvent& event) {
        input().parse_input_event(event);
        run_frames(1);
    }
    // The release matters as much as the press: without it the next tap of the same key would not
    // be a fresh press. One tap takes two frames.
    void tap(Key key) {
        send(InputEvent::make_key(key, key, true));
        send(InputEvent::make_key(key, key, false));
    }
    void button(JoyButton b) {
        send(InputEvent::make_joy_button(0, b, true));
        send(InputEvent::make_joy_button(0, b, false));
    }
    // Moves by Down alone and relies on the wrap for rows above the cursor: from BACK, SCALE is
    // two presses away, through LOCALISATION. The limit of 12 is more than a full round of the
    // longest page (11 rows), so a row that isn't there ends in a failed assertion and not in an
    // endless loop.
    void go_to(Settings row) {
        for (int i = 0; i < 12 && menu->current_settings_button != row; ++i) tap(Key::DOWN);
        ASSERT_EQ(menu->current_settings_button, row);
    }
    // The same walk on the controls page; the enum type of the argument picks the overload. The
    // page must already be shown. A failed ASSERT here leaves this helper, not the test that
    // called it.
    void go_to(Controls row) {
        for (int i = 0; i < 12 && menu->current_controls_button != row; ++i) tap(Key::DOWN);
        ASSERT_EQ(menu->current_controls_button, row);
    }
    // The text the player sees. Tests compare it separately from the stored value, since either
    // could change without the other.
    std::string value(Settings row) const { return menu->value_label(row)->text(); }
    // Asks Storage and not the live settings, which shows that a change was written and not just
    // applied.
    engine::Variant stored(const char* key) { return Storage::get().load(Storage::SaveSection::SETTINGS, key); }
    // Returned by value, so a copy taken before an input can be compared with the bindings after
    // it.
    InputManager::BindText fire_text() const {
        return ServiceLocator::input_manager_instance()->get_action_bind_text("fire");
    }

    // Neither pointer owns anything. Each open() sets both again, which is needed after a
    // restart() or once a host is freed.
    SettingsTestHost* host = nullptr;
    SettingsMenu* menu = nullptr;
};

// Both hosts are run through in one game, the main menu's copy first.
TEST_F(SettingsMenuTest, EveryRowWrapsInBothHostsAndThePauseCopyHasNoNickname) {
    for (const bool pause_copy : {false, true}) {
        SCOPED_TRACE(pause_copy ? "pause menu" : "main menu");
        open(pause_copy);
        // The pause copy has one row fewer, as NICKNAME is left out: 11 - 1 = 10.
        const int count = pause_copy ? 10 : 11;
        ASSERT_EQ(int(menu->settings_rows().size()), count);
        EXPECT_EQ(menu->settings_label(Settings::NICKNAME) != nullptr, !pause_copy);
        tap(Key::UP);
        EXPECT_EQ(menu->current_settings_button, Settings::BACK) << "up from the first row";
        tap(Key::DOWN);
        EXPECT_EQ(menu->current_settings_button, Settings::LOCALISATION) << "down from the last row";
        // As many presses as there are rows must end where they began. A row that is skipped or
        // takes two presses would leave the cursor somewhere else.
        for (int i = 0; i < count; ++i) tap(Key::S);
        EXPECT_EQ(menu->current_settings_button, Settings::LOCALISATION) << "a full round by the W/S keys";
        go_to(Settings::CONTROLS);
        tap(Key::ENTER);
        ASSERT_TRUE(menu->is_controls_shown());
        EXPECT_EQ(menu->current_controls_button, Controls::FIRE);
        tap(Key::UP);
        EXPECT_EQ(menu->current_controls_button, Controls::BACK);
        // The cursor is on BACK, the last row, so the pad's Down also proves the wrap to FIRE.
        button(JoyButton::DPAD_DOWN);
        EXPECT_EQ(menu->current_controls_button, Controls::FIRE);
        button(JoyButton::B);
        EXPECT_TRUE(menu->is_settings_shown());
        EXPECT_EQ(menu->current_settings_button, Settings::CONTROLS) << "back from controls stays on CONTROLS";
        tap(Key::ESCAPE);
        EXPECT_FALSE(menu->is_settings_shown());
        EXPECT_TRUE(host->list_label()->visible()) << "the host's list again";
        // The old host goes, with a frame to let it, before the next round opens the other copy.
        host->queue_free();
        run_frames(1);
    }
}

TEST_F(SettingsMenuTest, TheStickStepsOncePerPushAndOnlyTheSelectedValueRowShowsArrows) {
    open();
    EXPECT_TRUE(menu->value_arrows_shown(Settings::LOCALISATION));
    // The first event is the push and makes the step. The second only pushes further, with no
    // return to the centre between them, so the cursor stays on SCALE and doesn't reach CRT.
    send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 0.9f));
    send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 1.0f));
    EXPECT_EQ(menu->current_settings_button, Settings::SCALE) << "one step for one push";
    EXPECT_TRUE(menu->value_arrows_shown(Settings::SCALE));
    EXPECT_FALSE(menu->value_arrows_shown(Settings::LOCALISATION));
    // 0.2 is under the 0.3 release limit and arms the stick again; 0.8 is then a new push, from
    // SCALE to CRT.
    send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 0.2f));
    send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 0.8f));
    EXPECT_EQ(menu->current_settings_button, Settings::CRT) << "again after coming back within 0.3";
}

TEST_F(SettingsMenuTest, VolumeStepsWrapAreStoredInDecibelsAndReadBackAfterARestart) {
    open();
    go_to(Settings::SFX);
    // From 10 (0 dB at the first start) one step to the right wraps to silence.
    ASSERT_EQ(value(Settings::SFX), "10");
    // One key press, the number the row shows after it, and the volume in decibels expected both
    // in storage and on the audio bus.
    struct Step {
        Key key;
        const char* shown;
        double db;
    };
    // Step 0 is a gain of zero, whose logarithm is minus infinity, so silence is stored as that
    // and not as some very low number.
    const double silent = -std::numeric_limits<double>::infinity();
    // Step n stands for 20 * log10(n / 10) dB: 9 gives 20 * log10(0.9) = -0.915 and 5 gives
    // -6.021. The presses build on each other: 10 wraps to 0, back to 10, down to 9, up to 10,
    // over to 0 again and then up to 5. Reordering them changes the expected numbers.
    const Step steps[] = {{Key::RIGHT, "0", silent},          {Key::LEFT, "10", 0.0},   {Key::LEFT, "9", -0.915},
                          {Key::D, "10", 0.0},                 {Key::RIGHT, "0", silent}, {Key::RIGHT, "1", -20.0},
                          {Key::RIGHT, "2", -13.979},          {Key::RIGHT, "3", -10.458}, {Key::RIGHT, "4", -7.959},
                          {Key::RIGHT, "5", -6.021}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shown);
        tap(step.key);
        EXPECT_EQ(value(Settings::SFX), step.shown);
        // The fallback 1.0 matches no step of the table, so a key that was never stored fails
        // here.
        const double db = stored("sfx_volume").as_real(1.0);
        // Infinity needs its own branch: the difference of two equal infinities is NaN, which
        // EXPECT_NEAR never accepts.
        if (std::isinf(step.db)) {
            EXPECT_TRUE(std::isinf(db) && db < 0) << db;
            EXPECT_EQ(engine::AudioServer::get().bus_volume_db(engine::AudioServer::SFX), -INFINITY);
        } else {
            EXPECT_NEAR(db, step.db, 0.001);
            EXPECT_NEAR(engine::AudioServer::get().bus_volume_db(engine::AudioServer::SFX), step.db, 0.001);
        }
    }
    // Leaves SFX on 4 (-7.959 dB) for the restart. The way back from decibels can land a hair
    // under 4, where cutting off the fraction would show 3.
    tap(Key::LEFT);
    ASSERT_EQ(value(Settings::SFX), "4");
    go_to(Settings::MUSIC);
    // The music row's starting value isn't assumed; three steps move it, and whatever it then
    // shows is what must come back.
    for (int i = 0; i < 3; ++i) tap(Key::LEFT);
    const std::string music = value(Settings::MUSIC);

    restart();
    open();
    EXPECT_EQ(value(Settings::SFX), "4") << "step 4 stays 4 after a restart";
    EXPECT_EQ(value(Settings::MUSIC), music);
}

TEST_F(SettingsMenuTest, LanguageScaleCrtAndTogglesApplyAndStoreAtOnce) {
    open();
    Global& global = Global::get();
    // Starts from a known language. The event is emitted by hand to tell listeners of the change;
    // the steps below go through the row itself.
    global.set_language(Global::Language::RU);
    EventBus::get().on_language_changed.emit(Global::Language::RU);
    tap(Key::LEFT);
    EXPECT_EQ(global.language(), Global::Language::TR) << "left on RU";
    EXPECT_EQ(stored("language").as_int(), int(Global::Language::TR));
    EXPECT_EQ(value(Settings::LOCALISATION), "Türkçe (tr)");
    EXPECT_EQ(menu->settings_label(Settings::BACK)->text(), "Geri") << "the page relabels at once";
    tap(Key::RIGHT);
    EXPECT_EQ(global.language(), Global::Language::RU) << "right on TR";
    // Besides testing the step, this leaves the game in English, which the texts expected below
    // ("Full screen", "On", "Off") depend on.
    tap(Key::RIGHT);
    EXPECT_EQ(value(Settings::LOCALISATION), "English (en)");

    go_to(Settings::SCALE);
    // Set directly, whatever scale the game started with: X4 steps to FULLSCREEN, and one more
    // step wraps to x2, stored as 0.
    global.apply_screen_scale(Global::ScreenScale::X4);
    tap(Key::RIGHT);
    EXPECT_EQ(global.screen_scale, Global::ScreenScale::FULLSCREEN);
    EXPECT_EQ(value(Settings::SCALE), "Full screen");
    tap(Key::RIGHT);
    EXPECT_EQ(value(Settings::SCALE), "x2 (512x448)");
    EXPECT_EQ(stored("screen_scale").as_int(), 0);
    go_to(Settings::CRT);
    tap(Key::LEFT);
    EXPECT_EQ(global.crt_mode, Global::CrtMode::TUBE);
    EXPECT_EQ(stored("crt_mode").as_int(), int(Global::CrtMode::TUBE));

    // The state is a function because it is read again after each tap; a plain bool would keep the
    // value from when the table was built.
    struct Toggle {
        Settings row;
        const char* key;
        std::function<bool()> state;
    };
    const Toggle toggles[] = {
        {Settings::STATS, "analytics_enabled", [] { return Analytics::get().enabled; }},
        {Settings::MOUSE, "mouse_controls", [&] { return global.mouse_controls_enabled; }},
        {Settings::TIMER, "run_timer", [&] { return global.run_timer_enabled; }},
    };
    for (const Toggle& toggle : toggles) {
        SCOPED_TRACE(SettingsMenu::SETTINGS_ROW_KEYS[size_t(toggle.row)]);
        go_to(toggle.row);
        const bool before = toggle.state();
        tap(Key::RIGHT);
        EXPECT_EQ(toggle.state(), !before);
        // The old value is the fallback, so a missing key reads as "not changed" and fails.
        EXPECT_EQ(stored(toggle.key).as_bool(before), !before);
        EXPECT_EQ(value(toggle.row), !before ? "On" : "Off");
        // With two states, left and right both flip the value: for a row that starts on, right
        // gives off and left gives on. Enter must then leave it as it is.
        tap(Key::LEFT);
        EXPECT_EQ(toggle.state(), before) << "left toggles too";
        tap(Key::ENTER);
        EXPECT_EQ(toggle.state(), before) << "confirm on a value row does nothing";
    }
}

TEST_F(SettingsMenuTest, AMouseClickStepsAValueRowAndTurningMouseOffLeavesOnlyTheKeys) {
    open();
    Global& global = Global::get();
    // The row's place is taken from the live layout, so the test doesn't depend on where the page
    // puts its rows.
    const engine::Rect2 timer = menu->settings_row(Settings::TIMER)->get_screen_rect();
    const engine::Vec2 at = timer.position + timer.size / 2;
    run_seconds(0.3);  // past the guard that swallows the mouse just after the window took the focus
    send(InputEvent::make_mouse_motion(at, {1, 0}));
    EXPECT_EQ(menu->current_settings_button, Settings::TIMER) << "pointing selects";
    const bool before = global.run_timer_enabled;
    send(InputEvent::make_mouse_button(engine::MouseButton::LEFT, true, at));
    send(InputEvent::make_mouse_button(engine::MouseButton::LEFT, false, at));
    EXPECT_EQ(global.run_timer_enabled, !before) << "a click steps the value row forward";

    // This click is the last one the menu obeys: it switches the mouse off through the mouse
    // itself and leaves the cursor on MOUSE.
    const engine::Rect2 mouse_row = menu->settings_row(Settings::MOUSE)->get_screen_rect();
    const engine::Vec2 mouse_at = mouse_row.position + mouse_row.size / 2;
    send(InputEvent::make_mouse_button(engine::MouseButton::LEFT, true, mouse_at));
    send(InputEvent::make_mouse_button(engine::MouseButton::LEFT, false, mouse_at));
    ASSERT_FALSE(global.mouse_controls_enabled);
    // The same motion selected TIMER earlier. If the mouse still worked, the cursor would jump
    // there.
    send(InputEvent::make_mouse_motion(at, {1, 0}));
    EXPECT_EQ(menu->current_settings_button, Settings::MOUSE) << "the mouse is ignored now";
    tap(Key::RIGHT);
    EXPECT_TRUE(global.mouse_controls_enabled) << "keys still reach the row";
}

TEST_F(SettingsMenuTest, RebindingTakesOneInputAndReservedOrWeakInputsChangeNothing) {
    open();
    go_to(Settings::CONTROLS);
    tap(Key::ENTER);
    ASSERT_TRUE(menu->is_controls_shown());
    // Taken before the first rebinding, for comparison after RESET at the end.
    const InputManager::BindText defaults = fire_text();
    const std::string jump_key = ServiceLocator::input_manager_instance()->get_action_bind_text("jump").keyboard;

    // An empty expected text means the binding stays as it was before this case, not that it is
    // cleared.
    struct Case {
        const char* what;
        std::function<void()> input;
        std::string keyboard;  // expected afterwards; empty: unchanged
        std::string gamepad;
        bool still_waiting;
    };
    // Bindings carry over from case to case. The first four change nothing, pad B sets the gamepad
    // side to "B", the stick replaces it with "LS Down", the trigger with "LT", and G changes the
    // keyboard side alone. FIRE thus leaves the table with G and LT.
    const Case cases[] = {
        {"Escape", [&] { tap(Key::ESCAPE); }, "", "", false},
        {"pad Start", [&] { button(JoyButton::START); }, "", "", false},
        {"a stick at 0.5", [&] { send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 0.5f)); }, "", "", true},
        {"a mouse click", [&] { send(InputEvent::make_mouse_button(engine::MouseButton::LEFT, true, {20, 60})); }, "", "", true},
        {"pad B", [&] { button(JoyButton::B); }, "", "B", false},
        {"a stick pushed down to 0.8", [&] { send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 0.8f)); }, "", "LS Down", false},
        {"a trigger", [&] { send(InputEvent::make_joy_axis(0, JoyAxis::TRIGGER_LEFT, 0.9f)); }, "", "LT", false},
        {"the key G", [&] { tap(Key::G); }, "G", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InputManager::BindText before = fire_text();
        go_to(Controls::FIRE);
        // The tap also sends Enter's release while the wait is on. The next assertion shows that
        // this release is not taken as the new binding.
        tap(Key::ENTER);
        ASSERT_TRUE(menu->is_rebinding());
        EXPECT_EQ(menu->binding_labels(Controls::FIRE).first->text(), SettingsMenu::REBIND_WAIT_TEXT);
        c.input();
        EXPECT_EQ(menu->is_rebinding(), c.still_waiting);
        // These inputs were refused without ending the wait, so Escape has to end it before the
        // next case can start one.
        if (c.still_waiting) {
            EXPECT_EQ(fire_text(), before);
            EXPECT_EQ(menu->current_controls_button, Controls::FIRE) << "nothing moves while waiting";
            tap(Key::ESCAPE);
            ASSERT_FALSE(menu->is_rebinding());
            EXPECT_TRUE(menu->is_controls_shown()) << "Escape only ended the wait";
        }
        const InputManager::BindText after = fire_text();
        EXPECT_EQ(after.keyboard, c.keyboard.empty() ? before.keyboard : c.keyboard);
        EXPECT_EQ(after.gamepad, c.gamepad.empty() ? before.gamepad : c.gamepad);
        EXPECT_EQ(menu->binding_labels(Controls::FIRE).first->text(), after.keyboard) << "labels show the bindings again";
        EXPECT_EQ(menu->binding_labels(Controls::FIRE).second->text(), after.gamepad);
        // Both axes go back to rest. A stick left at 0.8 would still count as pushed in the next
        // case and hide a new push.
        send(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 0.0f));
        send(InputEvent::make_joy_axis(0, JoyAxis::TRIGGER_LEFT, 0.0f));
    }

    // FIRE takes JUMP's key, and JUMP gets FIRE's previous key.
    const std::string fire_key = fire_text().keyboard;
    go_to(Controls::FIRE);
    tap(Key::ENTER);
    // Space is JUMP's key. FIRE had G, so afterwards FIRE has Space and JUMP has G; no key ends up
    // on both actions.
    tap(Key::SPACE);
    EXPECT_EQ(fire_text().keyboard, jump_key);
    EXPECT_EQ(ServiceLocator::input_manager_instance()->get_action_bind_text("jump").keyboard, fire_key);
    EXPECT_NE(stored("keybinding").as_string(), "") << "stored at once";

    // By now both sides of FIRE differ from the start, the keyboard by the swap and the gamepad by
    // the trigger case, so RESET has to restore both.
    go_to(Controls::RESET);
    tap(Key::ENTER);
    EXPECT_EQ(fire_text(), defaults) << "every action back to its default";
    EXPECT_EQ(menu->current_controls_button, Controls::RESET) << "the cursor stays on RESET";
}

TEST_F(SettingsMenuTest, NicknameEditStoresThirtyTwoCodePointsAndEscapeStoresNothing) {
    open();
    EXPECT_EQ(menu->nickname_value->text(), SettingsMenu::EMPTY_NICKNAME);
    go_to(Settings::NICKNAME);
    tap(Key::ENTER);
    ASSERT_TRUE(menu->is_editing_nickname());
    ASSERT_TRUE(menu->nickname_line_edit->visible());
    // The prefix is 14 code points, so 26 more make 40 and the limit of 32 keeps 18 of the x's. In
    // UTF-8 the kept name is 43 bytes, so a limit counted in bytes would cut it earlier.
    const std::string forty = "Ёжик-в-тумане-" + std::string(26, 'x');
    send(InputEvent::make_text(forty));
    tap(Key::DOWN);
    EXPECT_EQ(menu->current_settings_button, Settings::NICKNAME) << "menu input waits while typing";
    tap(Key::ENTER);
    EXPECT_FALSE(menu->is_editing_nickname());
    EXPECT_EQ(Analytics::get().nickname, "Ёжик-в-тумане-" + std::string(18, 'x')) << "32 code points";
    EXPECT_EQ(stored("analytics_nickname").as_string(), Analytics::get().nickname);
    EXPECT_FALSE(menu->nickname_hint_panel->visible()) << "hidden as the edit ends";
    // Leaves NICKNAME and comes back, because the hint panel stays hidden after an edit until the
    // row is selected again.
    tap(Key::DOWN);
    tap(Key::UP);
    EXPECT_TRUE(menu->nickname_hint_panel->visible()) << "too wide for its label: the panel shows it on NICKNAME";
    EXPECT_EQ(menu->nickname_full_hint->text(), Analytics::get().nickname);
    tap(Key::DOWN);
    EXPECT_FALSE(menu->nickname_hint_panel->visible()) << "gone on CONTROLS";

    tap(Key::UP);
    tap(Key::ENTER);
    send(InputEvent::make_text("Other"));
    tap(Key::ESCAPE);
    EXPECT_FALSE(menu->is_editing_nickname());
    EXPECT_TRUE(menu->is_settings_shown()) << "Escape ends the edit, not the page";
    EXPECT_EQ(Analytics::get().nickname, "Ёжик-в-тумане-" + std::string(18, 'x')) << "nothing stored";

    tap(Key::ENTER);
    // More presses than the 32 characters stored, so the field is surely empty; the extra ones
    // have nothing left to delete. The three spaces typed next are stored as an empty name, and
    // the row shows its placeholder again.
    for (int i = 0; i < 40; ++i) tap(Key::BACKSPACE);
    send(InputEvent::make_text("   "));
    tap(Key::ENTER);
    EXPECT_EQ(Analytics::get().nickname, "");
    EXPECT_EQ(menu->nickname_value->text(), SettingsMenu::EMPTY_NICKNAME);
}

TEST_F(SettingsMenuTest, HintsFollowTheDeviceAndShowSelectOnlyOnActionRows) {
    open();
    ASSERT_TRUE(menu->action_hint->visible());
    EXPECT_FALSE(menu->select_hint->visible()) << "LOCALISATION is a value row";
    EXPECT_TRUE(menu->move_hint->visible());
    go_to(Settings::BACK);
    EXPECT_TRUE(menu->select_hint->visible());
    EXPECT_TRUE(menu->select_hint_icons[1]->visible()) << "Space and Enter on the keyboard";
    // The event alone switches the hints; no gamepad input is sent. The texture checks below catch
    // an icon that is shown but failed to load.
    EventBus::get().input_on_device_changed.emit(true);
    EXPECT_FALSE(menu->select_hint_icons[1]->visible()) << "the A button alone on a gamepad";
    EXPECT_TRUE(menu->select_hint_icons[0]->texture().is_valid());
    EXPECT_TRUE(menu->move_hint_icon->texture().is_valid());
    // The cursor is still on BACK, so Enter closes the pages and the hints go with them.
    tap(Key::ENTER);
    EXPECT_FALSE(menu->action_hint->visible()) << "gone with the pages";
}

}  // namespace
}  // namespace game::testing
