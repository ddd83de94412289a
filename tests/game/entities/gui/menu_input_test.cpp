/*
 * Checks how menus read input in three ways: single events through MenuInput's six tests, held
 * state read back from an engine::Input, and stick motion turned into steps by MenuStick. The
 * single-event table goes through passes(), which folds the six answers into one string, so an
 * unexpected extra match fails as surely as a missing one. A stick event passes none of the six
 * tests; pushes become steps through MenuStick, whose latches last from event to event. The order
 * of events within a held or stick case therefore matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "game/entities/gui/menu_input.h"
#include "game/entities/gui/menu_stick.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::JoyAxis;
using engine::JoyButton;
using engine::Key;

// Which of the six tests an event passes, as letters: u d l r c b.
std::string passes(const InputEvent& e) {
    // The six tests are asked independently, with no else between them, so an event that passed
    // two would give two letters, such as "uc". An empty string means that it passed none.
    std::string s;
    if (MenuInput::is_up(e)) s += 'u';
    if (MenuInput::is_down(e)) s += 'd';
    if (MenuInput::is_left(e)) s += 'l';
    if (MenuInput::is_right(e)) s += 'r';
    if (MenuInput::is_confirm(e)) s += 'c';
    if (MenuInput::is_back(e)) s += 'b';
    return s;
}

TEST(MenuInput, SinglePressesOfTheFixedControls) {
    // The physical key, its place on the board, comes first and the letter it produces second. The
    // AZERTY cases depend on that order.
    const auto press = [](Key physical, Key logical) { return InputEvent::make_key(physical, logical, true); };
    const auto pad = [](JoyButton b, int device = 0) { return InputEvent::make_joy_button(device, b, true); };
    // Same key press as above but flagged as a desktop command, so the flag alone accounts for the
    // different result.
    const auto command = [&](Key key) {
        InputEvent event = press(key, key);
        event.command_modifier = true;
        return event;
    };
    const std::vector<std::tuple<const char*, InputEvent, std::string>> cases = {
        {"Up arrow", press(Key::UP, Key::UP), "u"},
        {"S", press(Key::S, Key::S), "d"},
        {"A", press(Key::A, Key::A), "l"},
        {"Right arrow", press(Key::RIGHT, Key::RIGHT), "r"},
        // By position: the W place of an AZERTY board produces Z and still goes up ...
        {"W place on AZERTY", press(Key::W, Key::Z), "u"},
        {"A place on AZERTY", press(Key::A, Key::Q), "l"},
        // ... and the key that produces W elsewhere does not.
        {"W letter at the Z place", press(Key::Z, Key::W), ""},
        {"Space", press(Key::SPACE, Key::SPACE), "c"},
        {"Enter", press(Key::ENTER, Key::ENTER), "c"},
        {"Keypad Enter", press(Key::KP_ENTER, Key::KP_ENTER), "c"},
        {"Escape", press(Key::ESCAPE, Key::ESCAPE), "b"},
        // With Alt, Ctrl or GUI held a key is the desktop's command (Alt+Enter), no confirm.
        {"Enter with a desktop modifier", command(Key::ENTER), ""},
        {"Keypad Enter with a desktop modifier", command(Key::KP_ENTER), ""},
        {"Space with a desktop modifier", command(Key::SPACE), ""},
        {"repeat of a held Down", InputEvent::make_key(Key::DOWN, Key::DOWN, true, true), ""},
        {"release of Down", InputEvent::make_key(Key::DOWN, Key::DOWN, false), ""},
        {"D-pad Up", pad(JoyButton::DPAD_UP), "u"},
        {"D-pad Down on a second gamepad", pad(JoyButton::DPAD_DOWN, 3), "d"},
        {"D-pad Left", pad(JoyButton::DPAD_LEFT), "l"},
        {"D-pad Right", pad(JoyButton::DPAD_RIGHT), "r"},
        {"pad A", pad(JoyButton::A), "c"},
        {"pad B", pad(JoyButton::B), "b"},
        {"pad Start", pad(JoyButton::START), "b"},
        {"pad X", pad(JoyButton::X), ""},
        {"release of pad A", InputEvent::make_joy_button(0, JoyButton::A, false), ""},
        {"mouse click", InputEvent::make_mouse_button(engine::MouseButton::LEFT, true, {}), ""},
        {"stick down", InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 1.0f), ""},
        {"made-up up", MenuInput::direction_event("up"), "u"},
        {"made-up down", MenuInput::direction_event("down"), "d"},
        {"made-up left", MenuInput::direction_event("left"), "l"},
        {"made-up right", MenuInput::direction_event("right"), "r"},
        {"made-up nonsense", MenuInput::direction_event("sideways"), ""},
    };
    // The comparison is for equality, so a case expecting "" proves that all six tests refuse the
    // event.
    for (const auto& [name, event, expected] : cases) EXPECT_EQ(passes(event), expected) << name;
}

TEST(MenuInput, HeldUpAndDownOnKeysPadAndStickOfOneGamepad) {
    engine::Input input;
    // The event is flushed at once so that the held state read on the next line already includes
    // it.
    const auto send = [&](const InputEvent& e) {
        input.parse_input_event(e);
        input.flush_events();
    };
    EXPECT_FALSE(MenuInput::is_up_held(input, 0));
    // Held keys go by place too: this is the W place producing Z, and it counts as up.
    send(InputEvent::make_key(Key::W, Key::Z, true));
    EXPECT_TRUE(MenuInput::is_up_held(input, 0));
    EXPECT_FALSE(MenuInput::is_down_held(input, 0));
    send(InputEvent::make_key(Key::W, Key::Z, false));
    EXPECT_FALSE(MenuInput::is_up_held(input, 0));

    // The threshold is 0.7 and belongs to the held range: -0.69 is not yet up, -0.7 is. Negative
    // values on this axis are up.
    send(InputEvent::make_joy_axis(1, JoyAxis::LEFT_Y, -0.69f));
    EXPECT_FALSE(MenuInput::is_up_held(input, 1));
    send(InputEvent::make_joy_axis(1, JoyAxis::LEFT_Y, -0.7f));
    EXPECT_TRUE(MenuInput::is_up_held(input, 1));
    EXPECT_FALSE(MenuInput::is_up_held(input, 0)) << "another gamepad";
    // The stick swings from -0.7 straight to 0.7 without a centre event. An axis has one current
    // value, so down replaces up.
    send(InputEvent::make_joy_axis(1, JoyAxis::LEFT_Y, 0.7f));
    EXPECT_TRUE(MenuInput::is_down_held(input, 1));
    EXPECT_FALSE(MenuInput::is_up_held(input, 1));
    // The stick is centred first, so that the next answer for gamepad 1 can come from its D-pad
    // alone.
    send(InputEvent::make_joy_axis(1, JoyAxis::LEFT_Y, 0.0f));
    send(InputEvent::make_joy_button(1, JoyButton::DPAD_DOWN, true));
    EXPECT_TRUE(MenuInput::is_down_held(input, 1));
    EXPECT_FALSE(MenuInput::is_down_held(input, 0));
    // The keyboard answers for gamepad 0 as well. Just before, down was not held for 0 although
    // the D-pad of 1 was pressed, so the key makes the difference.
    send(InputEvent::make_key(Key::DOWN, Key::DOWN, true));
    EXPECT_TRUE(MenuInput::is_down_held(input, 0));
}

TEST(MenuStick, OneStepPerPushAndRearmingNearTheCentre) {
    // One stick event with the steps expected from it: 1 is down or right, -1 is up or left, 0 is
    // no step.
    struct Move {
        JoyAxis axis;
        float value;
        int vertical;
        int horizontal;
    };
    // In the first case 0.5 is too short a push, 0.7 steps, 0.9 is the same push still held, 0.31
    // does not re-arm, 0.3 does, and the second 0.7 steps again. In the second case -0.8 gives
    // nothing, because the latch closed by 0.8 has seen no value near the centre; after -0.2 the
    // push to -0.7 counts.
    const std::vector<std::pair<const char*, std::vector<Move>>> cases = {
        {"push, hold, return, push again",
         {{JoyAxis::LEFT_Y, 0.5f, 0, 0}, {JoyAxis::LEFT_Y, 0.7f, 1, 0}, {JoyAxis::LEFT_Y, 0.9f, 0, 0},
          {JoyAxis::LEFT_Y, 0.31f, 0, 0}, {JoyAxis::LEFT_Y, 0.3f, 0, 0}, {JoyAxis::LEFT_Y, 0.7f, 1, 0}}},
        {"through the centre without a re-arming event",
         {{JoyAxis::LEFT_Y, 0.8f, 1, 0}, {JoyAxis::LEFT_Y, -0.8f, 0, 0}, {JoyAxis::LEFT_Y, -0.2f, 0, 0},
          {JoyAxis::LEFT_Y, -0.7f, -1, 0}}},
        {"axes latch separately",
         {{JoyAxis::LEFT_X, -0.9f, 0, -1}, {JoyAxis::LEFT_Y, -0.9f, -1, 0}, {JoyAxis::LEFT_X, -1.0f, 0, 0},
          {JoyAxis::LEFT_X, 0.0f, 0, 0}, {JoyAxis::LEFT_X, 0.75f, 0, 1}}},
        {"right stick and triggers never step",
         {{JoyAxis::RIGHT_Y, 1.0f, 0, 0}, {JoyAxis::RIGHT_X, -1.0f, 0, 0}, {JoyAxis::TRIGGER_LEFT, 1.0f, 0, 0},
          {JoyAxis::LEFT_Y, 1.0f, 1, 0}}},
    };
    for (const auto& [name, moves] : cases) {
        // A new stick for each case, since a latch left closed by one case would swallow the first
        // push of the next.
        MenuStick stick;
        for (size_t i = 0; i < moves.size(); ++i) {
            const auto event = InputEvent::make_joy_axis(0, moves[i].axis, moves[i].value);
            // Screens ask both on every motion event.
            EXPECT_EQ(stick.vertical_step(event), moves[i].vertical) << name << ", move " << i;
            EXPECT_EQ(stick.horizontal_step(event), moves[i].horizontal) << name << ", move " << i;
        }
    }
}

TEST(MenuStick, LatchesAreKeptPerAxisNotPerGamepadNorScreen) {
    // Gamepad 0 closes the latch of LEFT_Y, so the same push from gamepad 1 gives 0 on this stick.
    // The other object has its own latch and still answers 1.
    MenuStick stick;
    MenuStick other_screen;
    EXPECT_EQ(stick.step(InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 1.0f)), 1);
    EXPECT_EQ(stick.step(InputEvent::make_joy_axis(1, JoyAxis::LEFT_Y, 1.0f)), 0);
    EXPECT_EQ(other_screen.step(InputEvent::make_joy_axis(1, JoyAxis::LEFT_Y, 1.0f)), 1);
    // step() serves any axis, the right stick included.
    EXPECT_EQ(stick.step(InputEvent::make_joy_axis(0, JoyAxis::RIGHT_X, -0.7f)), -1);
    // An event that is no axis motion gives 0, so a screen may pass step() a key event too.
    EXPECT_EQ(stick.step(InputEvent::make_key(Key::DOWN, Key::DOWN, true)), 0);
}

}  // namespace
}  // namespace game
