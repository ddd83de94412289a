/*
 * Exercises device switching, rebinding, bind texts, icons and the gamepad win shortcut against
 * the project's own default input map. Events reach the manager in two ways: send() feeds them
 * through the input layer, where they can switch the current device, while rebind_action() and
 * is_win_shortcut() are handed an event directly. Results are read from the live bindings, the
 * default map and the signals of the event bus and the device service. The default map has to be
 * loaded before the game starts, and again after a restart. Text and icon tests add an action
 * "probe" and replace its bindings freely.
 */
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_device_service.h"
#include "game/game_setup.h"
#include "game/global/achievement_manager.h"
#include "game/global/event_bus.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"
#include "tests/game/game_fixture.h"

namespace game {
// GoogleTest finds this printer by argument-dependent lookup, so it must sit in the namespace of
// InputManager and not in the test's unnamed one. With it a failed comparison shows both texts
// instead of raw bytes.
void PrintTo(const InputManager::BindText& text, std::ostream* os) {
    *os << "{keyboard \"" << text.keyboard << "\", gamepad \"" << text.gamepad << "\"}";
}
}  // namespace game

namespace game::testing {
namespace {

using engine::InputBinding;
using engine::InputEvent;
using engine::JoyAxis;
using engine::JoyButton;
using engine::Key;
using engine::MouseButton;
using Side = engine::BindingSide;

// The same key serves as position and as logical key, as on a layout that moves nothing. Cases in
// which the two differ call make_key themselves.
InputEvent key(Key k) { return InputEvent::make_key(k, k, true); }
InputEvent button(JoyButton b, int device = 0) { return InputEvent::make_joy_button(device, b, true); }
InputEvent axis(JoyAxis a, float value, int device = 0) { return InputEvent::make_joy_axis(device, a, value); }
InputEvent mouse(MouseButton b) { return InputEvent::make_mouse_button(b, true, {}); }

// The game with the platform's device service, which exists before the game and keeps the
// project's default map from one launch to the next.
class InputManagerTest : public GameFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the map is loaded before any test
    // body can call start().
    InputManagerTest() { load_defaults(); }

    void load_defaults() {
        use_default_input_map(std::string(MEKKANAUT_SOURCE_DIR) + "/assets/input/default_input_map.json");
    }
    // Dereferences the slot without a check, so a test may call it only after the game has been
    // started.
    InputManager& manager() { return *ServiceLocator::input_manager_instance(); }
    // Flushing right after parsing means the device switch and its signals have happened when
    // send() returns, and the caller can check the state on the next line.
    void send(const InputEvent& event) {
        input().parse_input_event(event);
        input().flush_events();
    }
    std::vector<InputBinding> side(std::string_view action, Side s) { return devices().bindings(action, s); }
    // Filters the default map by side and keeps its order, so the result can be compared directly
    // with the live list from side().
    std::vector<InputBinding> default_side(std::string_view action, Side s) {
        std::vector<InputBinding> list;
        for (const auto& b : devices().default_map().bindings(action)) {
            if (b.side() == s) list.push_back(b);
        }
        return list;
    }
};

TEST_F(InputManagerTest, ReadyFillsTheSlotAnnouncesBindingsAndTheKeyboardOnce) {
    // Start-up is split here: the handlers must be connected between start_game() and
    // initialize(), because the signals under test are emitted while the nodes become ready. After
    // a plain start() they would already have passed.
    start_game(*tree, true);
    ASSERT_NE(ServiceLocator::input_manager_instance(), nullptr);
    int bindings_loaded = 0;
    std::vector<bool> announced;
    EventBus::instance()->load_on_input_bindings.connect([&] { ++bindings_loaded; });
    EventBus::instance()->input_on_device_changed.connect([&](bool gamepad) { announced.push_back(gamepad); });
    tree->initialize();
    EXPECT_EQ(bindings_loaded, 1);
    // One entry, false: the keyboard is announced exactly once, and the index that goes with it is
    // -1.
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_FALSE(manager().is_gamepad);
    EXPECT_EQ(manager().device_index, -1);
    EXPECT_EQ(devices().mouse_motion_threshold(), InputManager::MOUSE_MOTION_THRESHOLD);
}

TEST_F(InputManagerTest, DeviceSwitchesFollowTheServiceAndTheMouseNeverSwitchesBack) {
    start();
    std::vector<bool> announced;
    EventBus::instance()->input_on_device_changed.connect([&](bool gamepad) { announced.push_back(gamepad); });

    send(button(JoyButton::A, 0));
    EXPECT_TRUE(manager().is_gamepad);
    EXPECT_EQ(manager().device_index, 0);
    // A second gamepad is announced again, with its index.
    send(button(JoyButton::A, 1));
    EXPECT_EQ(manager().device_index, 1);
    // However far the mouse travels, the hints stay on the gamepad.
    for (int i = 0; i < 50; ++i) send(InputEvent::make_mouse_motion({100, 100}, {200, 150}));
    // Fifty moves of 200 by 150, each 250 long, add up to 12500 without a switch. The key press
    // below is what brings the keyboard back.
    EXPECT_TRUE(manager().is_gamepad);
    send(key(Key::J));
    EXPECT_FALSE(manager().is_gamepad);
    EXPECT_EQ(manager().device_index, -1);
    // Gamepad 0, gamepad 1, keyboard: the change between two gamepads is announced with the same
    // value twice, so a listener has to read device_index to tell them apart.
    EXPECT_EQ(announced, (std::vector<bool>{true, true, false}));
}

// One row of the rebinding table. Both expected lists are for the side the event belongs to,
// keyboard with mouse or gamepad.
struct RebindCase {
    const char* name;
    const char* action;
    InputEvent event;
    // Bindings of the rebound action's side afterwards, and of a second action.
    std::vector<std::string> action_side;
    // The action that gives up the input, shares it or, in the free key row, must not be affected
    // at all.
    const char* other;
    std::vector<std::string> other_side;
};

// Keeps the order of the list, which matters: a rebind replaces the first binding of a side and
// leaves the later ones in place.
std::vector<std::string> texts(const std::vector<InputBinding>& list) {
    std::vector<std::string> out;
    for (const auto& b : list) out.push_back(b.to_text());
    return out;
}

TEST_F(InputManagerTest, RebindingHandsTakenInputsOverBetweenRebindableActionsOnly) {
    const std::vector<RebindCase> cases = {
        // "jump" held Space; it gets J, the key "fire" had, where Space was.
        {"swap keys", "fire", key(Key::SPACE), {"pkey:Space", "mouse:left"}, "jump", {"pkey:J"}},
        {"swap pad buttons", "jump", button(JoyButton::Y), {"joy:y"}, "form_toggle", {"joy:a"}},
        // The taken input is not first in the other action's list: the swap keeps its place.
        {"swap a mouse button", "fire", mouse(MouseButton::RIGHT), {"mouse:right", "mouse:left"}, "fly",
         {"pkey:K", "pkey:J"}},
        // "crouch" is not rebindable: both actions react to the key.
        {"share with a fixed action", "jump", key(Key::S), {"pkey:S"}, "crouch", {"pkey:S", "pkey:Down"}},
        {"stick direction", "fire", axis(JoyAxis::LEFT_X, -1.0f), {"axis:left_x-"}, "left",
         {"joy:dpad_left", "axis:left_x-"}},
        {"free key", "interact", key(Key::G), {"pkey:G"}, "jump", {"pkey:Space"}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is written against the defaults. Without the reset the second row would find
        // Space already moved to "fire" and J to "jump".
        devices().reset_to_defaults();
        // Each event in the table has a binding, so the optional is dereferenced directly. Its
        // side decides which lists are compared below.
        const InputBinding bound = *InputBinding::from_event(c.event);
        ASSERT_TRUE(manager().rebind_action(c.action, c.event));
        EXPECT_EQ(texts(side(c.action, bound.side())), c.action_side);
        EXPECT_EQ(texts(side(c.other, bound.side())), c.other_side);
        // The other side is untouched.
        const Side other_side = bound.side() == Side::KEYBOARD ? Side::GAMEPAD : Side::KEYBOARD;
        EXPECT_EQ(side(c.action, other_side), default_side(c.action, other_side));
    }
}

TEST_F(InputManagerTest, RebindingAnEmptySideLeavesBothActionsOnTheInput) {
    start();
    // The right trigger is the only gamepad input of "fly", so removing it empties that side.
    // "fly" then has nothing to give in exchange for X, and "fire" keeps X instead of being left
    // without a button.
    input().input_map().erase_binding("fly", InputBinding::axis(JoyAxis::TRIGGER_RIGHT, 1));
    ASSERT_TRUE(side("fly", Side::GAMEPAD).empty());
    ASSERT_TRUE(manager().rebind_action("fly", button(JoyButton::X)));
    EXPECT_EQ(texts(side("fly", Side::GAMEPAD)), std::vector<std::string>{"joy:x"});
    EXPECT_EQ(texts(side("fire", Side::GAMEPAD)), std::vector<std::string>{"joy:x"});
}

TEST_F(InputManagerTest, RefusedInputsChangeAndGrantNothing) {
    start();
    int unlocked = 0;
    EventBus::instance()->on_achievement_unlocked.connect([&](const std::string&) { ++unlocked; });
    int changed = 0;
    devices().keyboard_binding_changed.connect([&](const std::string&, const InputBinding&) { ++changed; });
    devices().gamepad_binding_changed.connect([&](const std::string&, const InputBinding&) { ++changed; });
    // A copy, not a reference, so the comparison at the end notices any change the refused calls
    // might have made.
    const engine::InputMap before = input().input_map();
    const std::vector<std::pair<const char*, InputEvent>> refused = {
        {"Escape", key(Key::ESCAPE)},
        // Escape by position, whatever the layout calls it.
        {"Escape position", InputEvent::make_key(Key::ESCAPE, Key::UNKNOWN, true)},
        {"Start", button(JoyButton::START)},
        {"mouse motion", InputEvent::make_mouse_motion({1, 1}, {1, 1})},
        {"touch", InputEvent::make_touch(0, true, {10, 10})},
        {"action", InputEvent::make_action("jump", true)},
    };
    for (const auto& [name, event] : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager().rebind_action("fire", event));
    }
    // G is an acceptable key, as the rebinding table shows, so the refusals from here on come from
    // the action and not from the input.
    EXPECT_FALSE(manager().rebind_action("no_such_action", key(Key::G)));
    // Fixed actions keep their defaults.
    EXPECT_FALSE(manager().rebind_action("pause", key(Key::G)));
    // X belongs to "fire" by default. The refusal must come before any exchange, or "fire" would
    // lose its button to a fixed action.
    EXPECT_FALSE(manager().rebind_action("left", button(JoyButton::X)));
    EXPECT_EQ(input().input_map(), before);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(unlocked, 0);
    EXPECT_FALSE(AchievementManager::instance()->is_unlocked("rebind_controls"));

    EXPECT_TRUE(InputManager::is_reserved_input(key(Key::ESCAPE)));
    // The release of Start is reserved as well: the check looks at which input it is, not at
    // whether it is pressed.
    EXPECT_TRUE(InputManager::is_reserved_input(InputEvent::make_joy_button(0, JoyButton::START, false)));
    // Back and Tab open the updates menu by default, yet they are not reserved.
    EXPECT_FALSE(InputManager::is_reserved_input(button(JoyButton::BACK)));
    EXPECT_FALSE(InputManager::is_reserved_input(key(Key::TAB)));
}

TEST_F(InputManagerTest, EverySuccessfulRebindReportsTheAchievementWhichIsGrantedOnce) {
    start();
    std::vector<std::string> unlocked;
    EventBus::instance()->on_achievement_unlocked.connect([&](const std::string& id) { unlocked.push_back(id); });
    std::vector<std::string> reports;
    devices().keyboard_binding_changed.connect(
        [&](const std::string& action, const InputBinding& b) { reports.push_back(action + " " + b.to_text()); });
    ASSERT_TRUE(manager().rebind_action("fire", key(Key::SPACE)));
    ASSERT_TRUE(manager().rebind_action("jump", key(Key::L)));
    EXPECT_EQ(unlocked, std::vector<std::string>{"rebind_controls"});
    // The first call swaps, so it reports twice, the rebound action before the one that received
    // its old key. L displaces nothing and adds a single report. Two successful rebinds still
    // unlock the achievement once.
    EXPECT_EQ(reports, (std::vector<std::string>{"fire pkey:Space", "jump pkey:J", "jump pkey:L"}));
}

// The bindings reach the save file and come back on the next launch.
TEST_F(InputManagerTest, RebindingsAreSavedAndRestoredOnTheNextLaunch) {
    start();
    ASSERT_TRUE(manager().rebind_action("fire", key(Key::SPACE)));
    ASSERT_TRUE(manager().rebind_action("weapon_next", button(JoyButton::DPAD_UP)));
    ASSERT_TRUE(Storage::instance()->check_section_key_exists(Storage::SaveSection::SETTINGS, "keybinding"));
    // The write has to finish before the file is looked for and before the restart reads it back.
    Storage::instance()->wait_for_writes();
    EXPECT_TRUE(std::filesystem::exists(save_path())) << "a settings write reaches the disk at once";
    restart();
    // The default map must be in place again before start(), just as the constructor provides it
    // for the first launch; the saved bindings then replace parts of it.
    load_defaults();
    start();
    EXPECT_EQ(texts(side("fire", Side::KEYBOARD)), (std::vector<std::string>{"pkey:Space", "mouse:left"}));
    // "jump" was not rebound itself; it got J in the swap. Both ends of an exchange have to be
    // saved, or Space would belong to two actions after the launch.
    EXPECT_EQ(texts(side("jump", Side::KEYBOARD)), std::vector<std::string>{"pkey:J"});
    EXPECT_EQ(texts(side("weapon_next", Side::GAMEPAD)), std::vector<std::string>{"joy:dpad_up"});
    // Only the keyboard side of "fire" was changed, so the gamepad text is still the default X.
    EXPECT_EQ(manager().get_action_bind_text("fire"), (InputManager::BindText{"Space", "X"}));
}

TEST_F(InputManagerTest, BindTextsOfTheDefaultMap) {
    start();
    // The flag is prefer_button. It matters for actions with both a button and a stick: "left"
    // lists the D-pad first and the stick second, so it reads "LS Left" without the flag and
    // "D-Pad Left" with it.
    const std::vector<std::tuple<const char*, bool, InputManager::BindText>> cases = {
        {"jump", false, {"Space", "A"}},
        {"fire", false, {"J", "X"}},
        {"fly", false, {"K", "RT"}},
        {"weapon_next", false, {"R", "RB"}},
        {"weapon_prev", false, {"Q", "LB"}},
        {"updates_menu", false, {"Tab", "Back"}},
        {"pause", false, {"Escape", "Start"}},
        {"win", false, {"V", "RS"}},
        {"interact", false, {"E", "B"}},
        // The last gamepad binding wins, unless a button is preferred.
        {"left", false, {"A", "LS Left"}},
        {"left", true, {"A", "D-Pad Left"}},
        {"up", false, {"W", "LS Up"}},
        {"crouch", true, {"S", "D-Pad Down"}},
        {"no_such_action", false, {"", ""}},
    };
    for (const auto& [action, prefer_button, expected] : cases) {
        SCOPED_TRACE(action);
        EXPECT_EQ(manager().get_action_bind_text(action, prefer_button), expected);
    }
}

TEST_F(InputManagerTest, BindTextsFollowOrderLayoutAndKinds) {
    start();
    auto& map = input().input_map();
    map.add_action("probe");
    // Replaces the whole list of "probe" on each call, so a check depends on nothing but the
    // bindings it passes.
    const auto text = [&](std::vector<InputBinding> bindings, bool prefer_button = false) {
        map.set_bindings("probe", std::move(bindings));
        return manager().get_action_bind_text("probe", prefer_button);
    };
    using B = InputBinding;
    const auto stick_up = B::axis(JoyAxis::LEFT_Y, -1);
    // With the preference a button wins whether it comes before or after the stick. Without it the
    // later binding wins, and a stick alone is still shown when no button exists.
    EXPECT_EQ(text({stick_up, B::button(JoyButton::X)}, true).gamepad, "X");
    EXPECT_EQ(text({B::button(JoyButton::X), stick_up}, true).gamepad, "X");
    EXPECT_EQ(text({B::button(JoyButton::X), stick_up}).gamepad, "LS Up");
    EXPECT_EQ(text({stick_up}, true).gamepad, "LS Up");
    // A button without a name blanks the text like any later gamepad binding.
    EXPECT_EQ(text({B::button(JoyButton::A), B::button(JoyButton::GUIDE)}).gamepad, "");
    // Mouse buttons give no keyboard text; the first key with a name does.
    EXPECT_EQ(text({B::mouse(MouseButton::LEFT)}).keyboard, "");
    // The mouse button is passed over, the unknown key has no name, F5 is the first key that has
    // one, and G comes too late.
    EXPECT_EQ(text({B::mouse(MouseButton::LEFT), B::physical(Key::UNKNOWN), B::physical(Key::F5), B::physical(Key::G)}).keyboard,
              "F5");
    // A key by position shows what the layout puts there; a logical key its own name.
    devices().set_keyboard_layout([](Key physical) { return physical == Key::Q ? Key::A : Key::UNKNOWN; });
    EXPECT_EQ(text({B::physical(Key::Q)}).keyboard, "A");
    // This layout answers only for Q. For W it returns UNKNOWN, and the text falls back to the
    // key's own name instead of going blank.
    EXPECT_EQ(text({B::physical(Key::W)}).keyboard, "W");
    EXPECT_EQ(text({B::logical(Key::Z)}).keyboard, "Z");
}

TEST_F(InputManagerTest, TheProjectMapHoldsTheWholeVocabularyWithUsableDefaults) {
    const std::vector<std::string> vocabulary = {"left", "right", "up", "crouch", "jump", "fire", "fly", "form_toggle",
                                                 "interact", "updates_menu", "weapon_next", "weapon_prev", "pause",
                                                 "dialog_action", "dialog_skip", "win"};
    auto names = devices().default_map().action_names();
    // Both lists are sorted because the order of actions in the map does not matter. Comparing
    // them whole catches a missing action as well as a surplus one.
    std::sort(names.begin(), names.end());
    auto expected = vocabulary;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const auto& action : vocabulary) {
        SCOPED_TRACE(action);
        EXPECT_FALSE(default_side(action, Side::KEYBOARD).empty());
        EXPECT_FALSE(default_side(action, Side::GAMEPAD).empty());
    }
    // Rebindable defaults are free of reserved inputs and of each other, so a first rebind
    // never starts from a clash the player did not make.
    std::vector<InputBinding> taken;
    for (std::string_view action : InputManager::REBINDABLE_ACTIONS) {
        for (const auto& b : devices().default_map().bindings(action)) {
            SCOPED_TRACE(std::string(action) + " " + b.to_text());
            // The list grows across all rebindable actions, so this finds an input shared by two
            // of them and also one listed twice for the same action.
            EXPECT_EQ(std::count(taken.begin(), taken.end(), b), 0);
            EXPECT_NE(b, InputBinding::physical(Key::ESCAPE));
            EXPECT_NE(b, InputBinding::button(JoyButton::START));
            taken.push_back(b);
        }
    }
}

// A plain TEST without the fixture: the name functions are static and work on text alone. The
// arrows share the icons of W, A, S and D, and a leading F means a function key only with a number
// after it, so "F" is a letter and "Fx" has no icon.
TEST(InputManagerIcons, IconNamesOfBindTexts) {
    const std::vector<std::pair<const char*, std::optional<std::string>>> keys = {
        {"Up", "w"},        {"Down", "s"},         {"Left", "a"},          {"Right", "d"},
        {"A", "a"},         {"7", "7"},            {"F5", "f5"},           {"F12", "f12"},
        {"Space", "space"}, {"Kp Enter", "numpad_enter"}, {"Meta", "win"},  {"QuoteLeft", "tilde"},
        {"Quotedbl", "quote"}, {"Slash", "slash_forward"}, {"Equal", "equals"}, {"PageDown", "page_down"},
        {"MediaPlay", std::nullopt}, {"Kp 5", std::nullopt}, {"F", "f"}, {"Fx", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, icon] : keys) {
        SCOPED_TRACE(text);
        EXPECT_EQ(InputManager::keyboard_icon_name(text), icon);
    }
    EXPECT_EQ(InputManager::gamepad_icon_name("LS Left"), "xbox_stick_l_left");
    EXPECT_EQ(InputManager::gamepad_icon_name("Back"), "xbox_button_view");
    EXPECT_EQ(InputManager::gamepad_icon_name("D-Pad Up"), "xbox_dpad_up_outline");
    EXPECT_EQ(InputManager::gamepad_icon_name(""), std::nullopt);
    EXPECT_EQ(InputManager::gamepad_icon_name("Axis 9"), std::nullopt);
}

TEST_F(InputManagerTest, EveryNameableKeyAndPadInputHasItsIconFile) {
    start();
    auto& map = input().input_map();
    map.add_action("probe");
    std::vector<std::string> missing;
    for (int k = 1; k < static_cast<int>(Key::COUNT); ++k) {
        map.set_bindings("probe", {InputBinding::physical(static_cast<Key>(k))});
        const std::string name(engine::key_name(static_cast<Key>(k)));
        // Only keys with an icon name are held to having an icon. Failures are collected, so one
        // run names every missing file and does not stop at the first.
        if (InputManager::keyboard_icon_name(name) && !manager().get_keyboard_icon_for_action("probe")) missing.push_back(name);
    }
    std::vector<InputBinding> pad;
    for (int b = 0; b < static_cast<int>(JoyButton::COUNT); ++b) pad.push_back(InputBinding::button(static_cast<JoyButton>(b)));
    for (int a = 0; a < static_cast<int>(JoyAxis::COUNT); ++a) {
        // Each axis is tried in both directions, since a direction has its own text and icon, as
        // "LS Left" does.
        pad.push_back(InputBinding::axis(static_cast<JoyAxis>(a), -1));
        pad.push_back(InputBinding::axis(static_cast<JoyAxis>(a), 1));
    }
    for (const auto& binding : pad) {
        map.set_bindings("probe", {binding});
        const std::string text = InputManager::gamepad_bind_text(binding);
        if (InputManager::gamepad_icon_name(text) && !manager().get_gamepad_icon_for_action("probe")) missing.push_back(text);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
    // Icons are small enough to sit in a line of text on the 256x224 screen.
    map.set_bindings("probe", {InputBinding::physical(Key::SPACE)});
    const auto icon = manager().get_keyboard_icon_for_action("probe");
    EXPECT_LE(icon.height(), 16);
    EXPECT_LE(icon.width(), 32);
    // A key without an icon name gives nothing.
    map.set_bindings("probe", {InputBinding::physical(Key::MEDIA_PLAY)});
    EXPECT_FALSE(manager().get_keyboard_icon_for_action("probe"));
}

TEST_F(InputManagerTest, IconsFollowTheCurrentBindingAndComeFromTheCache) {
    start();
    const auto first = manager().get_keyboard_icon_for_action("fire");
    ASSERT_TRUE(first);
    // A second request with unchanged bindings must return the same icon as the first, not a newly
    // loaded one.
    EXPECT_EQ(manager().get_keyboard_icon_for_action("fire"), first);
    ASSERT_TRUE(manager().rebind_action("fire", key(Key::UP)));
    // An arrow key shows the movement letter's icon.
    EXPECT_EQ(manager().get_keyboard_icon_for_action("fire"), manager().get_keyboard_icon_for_action("up"));
    EXPECT_NE(manager().get_keyboard_icon_for_action("fire"), first);
    ASSERT_TRUE(manager().rebind_action("fire", axis(JoyAxis::LEFT_X, -0.8f)));
    // The stick value -0.8 is reduced to its direction, so the binding equals the one "left" has
    // by default, and so does its icon.
    EXPECT_EQ(manager().get_action_bind_text("fire").gamepad, "LS Left");
    EXPECT_TRUE(manager().get_gamepad_icon_for_action("fire"));
    EXPECT_EQ(manager().get_gamepad_icon_for_action("fire"), manager().get_gamepad_icon_for_action("left"));
}

TEST_F(InputManagerTest, WinShortcutNeedsBothTriggersOnTheCurrentGamepad) {
    start();
    // This event is only handed to is_win_shortcut() and never sent, so it cannot switch the
    // current device by itself.
    const InputEvent back = button(JoyButton::BACK);
    EXPECT_FALSE(manager().is_win_shortcut(back)) << "on the keyboard";
    send(axis(JoyAxis::TRIGGER_LEFT, 0.5f));
    // 0.5 counts as held and 0.49 does not, so one trigger just below the limit is enough to block
    // the shortcut. Moving the triggers has also made the gamepad current, which rules out the
    // device as the reason.
    send(axis(JoyAxis::TRIGGER_RIGHT, 0.49f));
    EXPECT_TRUE(manager().is_gamepad);
    EXPECT_FALSE(manager().triggers_held());
    EXPECT_FALSE(manager().is_win_shortcut(back));
    send(axis(JoyAxis::TRIGGER_RIGHT, 0.5f));
    EXPECT_TRUE(manager().triggers_held());
    EXPECT_TRUE(manager().is_win_shortcut(back));
    // Both triggers are still held here, so the refusals come from the event alone: it must be a
    // press, and it must be Back.
    EXPECT_FALSE(manager().is_win_shortcut(InputEvent::make_joy_button(0, JoyButton::BACK, false))) << "release";
    EXPECT_FALSE(manager().is_win_shortcut(button(JoyButton::START)));
    // Triggers held on another gamepad than the current one do not count.
    send(button(JoyButton::A, 1));
    EXPECT_FALSE(manager().triggers_held());
    // Back to the keyboard: the held triggers no longer count.
    send(button(JoyButton::A, 0));
    // No trigger event was sent in between. Gamepad 0 still has both at 0.5, and making it current
    // again is enough for them to count.
    EXPECT_TRUE(manager().triggers_held());
    send(key(Key::J));
    EXPECT_FALSE(manager().is_win_shortcut(back));
}

}  // namespace
}  // namespace game::testing
