/*
 * Runs InputDeviceService against a real Input that holds the project's default map, and checks
 * rebinding per device side, storing bindings as text, announcing the device in use and labelling
 * keys. The service edits the map inside that Input, so most results are read back through
 * input.input_map(), while signals and captured log warnings show what was reported on the way.
 * Each test starts from a newly loaded default map, and later expectations lean on its contents. A
 * log capture has to be opened before the call whose warnings it counts.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/input/input_script.h"

namespace engine {
namespace {

// An absolute path built from the source folder, so the tests do not depend on the working
// directory.
const std::string DEFAULT_MAP = std::string(MEKKANAUT_SOURCE_DIR) +
                                "/assets/input/default_input_map.json";

class DeviceServiceTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test goes on with a
    // map that did not load.
    void SetUp() override { ASSERT_TRUE(service.load_default_map(DEFAULT_MAP)); }

    Input input;
    // The service is constructed from input, so it has to stay declared after it: members are
    // built in this order and destroyed in reverse.
    InputDeviceService service{input};
};

TEST_F(DeviceServiceTest, DefaultMapHasEveryActionOnBothSides) {
    const std::vector<std::string> expected = {
        "left", "right", "up", "crouch", "jump", "fire", "fly", "form_toggle", "weapon_next",
        "weapon_prev", "interact", "pause", "updates_menu", "dialog_action", "dialog_skip", "win"};
    // Compares whole vectors, so the order of the actions counts as well as their names. A new
    // default action has to be added here at the same position.
    EXPECT_EQ(input.input_map().action_names(), expected);
    for (const auto& action : expected) {
        EXPECT_FALSE(service.bindings(action, BindingSide::KEYBOARD).empty()) << action;
        EXPECT_FALSE(service.bindings(action, BindingSide::GAMEPAD).empty()) << action;
    }
}

TEST_F(DeviceServiceTest, SerialiseRestoreRoundTrip) {
    // One change on each side, a key and a signed axis direction, so the text has to carry both
    // kinds of binding.
    service.replace_binding("fire", BindingSide::KEYBOARD, 0, InputBinding::physical(Key::Z));
    service.replace_binding("jump", BindingSide::GAMEPAD, 0,
                            InputBinding::axis(JoyAxis::LEFT_Y, -1));
    // A copy of the edited map, needed because the live one is reset before the comparison.
    const InputMap changed = input.input_map();
    const std::string text = service.serialize();

    // Back to the defaults first, so that the edits seen after restore() can only have come from
    // the text.
    service.reset_to_defaults();
    EXPECT_EQ(input.input_map(), service.default_map());
    // The count equals the number of all actions, so serialize() has to write the unchanged ones
    // too.
    EXPECT_EQ(service.restore(text), changed.actions().size());
    EXPECT_EQ(input.input_map(), changed);
}

TEST_F(DeviceServiceTest, MalformedEntriesAreSkippedWithWarningsAndTheRestRestored) {
    ScopedLogCapture log;
    const size_t restored = service.restore(
        "fire = pkey:Z, mouse:left\n"
        "no_such_action = pkey:A\n"
        "this line has no equals sign\n"
        "jump = pkey:Nonsense, joy:b, axis:left_x\n"
        "= pkey:Q\n"
        "right = pkey:Bogus\n");
    // Only "fire" and "jump" end up with a usable binding, so only these two lines count as
    // restored.
    EXPECT_EQ(restored, 2u);
    EXPECT_EQ(input.input_map().bindings("fire"),
              (std::vector<InputBinding>{InputBinding::physical(Key::Z),
                                         InputBinding::mouse(MouseButton::LEFT)}));
    // A restored line replaces the action's whole list and does not merge with it: the default
    // keyboard side of "jump" is gone and only the one readable entry is left.
    EXPECT_EQ(input.input_map().bindings("jump"),
              (std::vector<InputBinding>{InputBinding::button(JoyButton::B)}));
    // An action the text never names keeps its default bindings.
    EXPECT_EQ(input.input_map().bindings("left"), service.default_map().bindings("left"));
    // A line with nothing usable leaves the action as it was.
    EXPECT_EQ(input.input_map().bindings("right"), service.default_map().bindings("right"));
    EXPECT_TRUE(log.has_warning("no_such_action"));
    EXPECT_TRUE(log.has_warning("pkey:Nonsense"));
    EXPECT_TRUE(log.has_warning("axis:left_x"));
    EXPECT_TRUE(log.has_warning("'right' has no usable binding"));
    // Seven in all: the unknown action, the line without an equals sign, two bad entries for
    // "jump", the empty name, and two for "right", one for its bad entry and one for having
    // nothing left.
    EXPECT_EQ(log.warnings().size(), 7u);
}

TEST_F(DeviceServiceTest, StoredBindingsWithAByteOrderMarkOrControlBytesAreReadSafely) {
    ScopedLogCapture log;
    // The mark stands in a literal of its own because a hex escape takes in every hex digit that
    // follows; joined up, the "f" of "fire" would become part of the last escape.
    std::string text = "\xEF\xBB\xBF" "fire = pkey:Z\n"
                       "ju\x1b[2Jmp = pkey:A\n"
                       "jump = pkey:\x1b]0;owned\x07, joy:b\n";
    // The length is given because the zero byte would otherwise end the text after "left". It
    // counts 4 + 1 + 5 for the name, 3 for " = ", 6 for "pkey:Q" and 1 for the newline, 20 in all.
    text += std::string_view("left\0right = pkey:Q\n", 20);
    EXPECT_EQ(service.restore(text), 2u);
    // The first line is read despite the mark before it.
    EXPECT_EQ(input.input_map().bindings("fire"), (std::vector<InputBinding>{InputBinding::physical(Key::Z)}));
    EXPECT_EQ(input.input_map().bindings("jump"), (std::vector<InputBinding>{InputBinding::button(JoyButton::B)}));
    ASSERT_EQ(log.warnings().size(), 3u) << ::testing::PrintToString(log.warnings());
    for (const std::string& w : log.warnings()) {
        SCOPED_TRACE(w);
        // Read as unsigned char because plain char may be signed, and bytes from 0x80 up would
        // then be negative and fail the test for being below 0x20.
        for (unsigned char c : w) EXPECT_FALSE(c < 0x20 || c == 0x7F) << "raw control byte " << int(c);
    }
    // The doubled backslash stands for one real backslash: the warning spells the control byte out
    // as four visible characters.
    EXPECT_TRUE(log.has_warning("unknown action 'ju\\x1b[2Jmp'"));
    EXPECT_TRUE(log.has_warning("malformed binding 'pkey:\\x1b]0;owned\\x07'"));
    EXPECT_TRUE(log.has_warning("unknown action 'left\\x00right'"));
}

TEST_F(DeviceServiceTest, ReplaceBindingAtIndexOfOneSide) {
    // "fire" is J, mouse left, pad X: the keyboard side is [J, mouse left].
    std::vector<std::pair<std::string, std::string>> reports;
    // Records each report in order, with the binding as text, so that a failure prints readably.
    service.keyboard_binding_changed.connect([&](std::string action, InputBinding binding) {
        reports.emplace_back(action, binding.to_text());
    });
    // The index counts within the side, not within the whole list: keyboard index 1 is mouse left,
    // and the pad button is not counted.
    EXPECT_TRUE(service.replace_binding("fire", BindingSide::KEYBOARD, 1,
                                        InputBinding::mouse(MouseButton::RIGHT)));
    EXPECT_TRUE(service.replace_binding("fire", BindingSide::KEYBOARD, 0,
                                        InputBinding::physical(Key::L)));
    // Past the end appends; the gamepad side is untouched throughout.
    EXPECT_TRUE(service.replace_binding("fire", BindingSide::KEYBOARD, 5,
                                        InputBinding::logical(Key::ENTER)));
    // Replaced entries keep their place in the whole list, while the appended Enter goes to its
    // very end, behind the pad button.
    EXPECT_EQ(input.input_map().bindings("fire"),
              (std::vector<InputBinding>{InputBinding::physical(Key::L),
                                         InputBinding::mouse(MouseButton::RIGHT),
                                         InputBinding::button(JoyButton::X),
                                         InputBinding::logical(Key::ENTER)}));
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], (std::pair<std::string, std::string>{"fire", "mouse:right"}));

    ScopedLogCapture log;
    // A key does not fit the gamepad side, and "nope" is no action. Both calls return false and
    // warn, and the number of reports stays at three.
    EXPECT_FALSE(service.replace_binding("fire", BindingSide::GAMEPAD, 0,
                                         InputBinding::physical(Key::A)));
    EXPECT_FALSE(service.replace_binding("nope", BindingSide::GAMEPAD, 0,
                                         InputBinding::button(JoyButton::A)));
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(DeviceServiceTest, DeviceChangeIsAnnouncedOncePerChange) {
    std::vector<std::pair<bool, int>> changes;
    service.device_changed.connect([&](bool gamepad, int index) {
        changes.emplace_back(gamepad, index);
    });
    // Each motion below is 10 px long, so no single one reaches this threshold; the distance has
    // to add up over events.
    service.set_mouse_motion_threshold(20.0f);
    // Flushes after every event, so each is handled before the next one is parsed.
    auto deliver = [&](const InputEvent& e) {
        input.parse_input_event(e);
        input.flush_events();
    };
    deliver(InputEvent::make_key(Key::A, Key::A, true));           // already keyboard
    deliver(InputEvent::make_joy_axis(0, JoyAxis::LEFT_X, 0.2f));  // stick noise
    deliver(InputEvent::make_joy_button(0, JoyButton::A, true));   // -> pad 0
    deliver(InputEvent::make_joy_button(0, JoyButton::B, true));
    deliver(InputEvent::make_joy_axis(0, JoyAxis::LEFT_X, 0.9f));
    deliver(InputEvent::make_joy_button(1, JoyButton::A, true));   // -> pad 1
    deliver(InputEvent::make_mouse_motion(Vec2(5, 5), Vec2(10, 0)));
    deliver(InputEvent::make_mouse_motion(Vec2(15, 5), Vec2(10, 0)));  // 20 px -> keyboard
    deliver(InputEvent::make_mouse_motion(Vec2(25, 5), Vec2(10, 0)));
    deliver(InputEvent::make_key(Key::A, Key::A, false));
    // Three changes from ten events: further input from the device already in use adds nothing.
    // The keyboard is reported with index -1, as it has no pad number.
    EXPECT_EQ(changes, (std::vector<std::pair<bool, int>>{{true, 0}, {true, 1}, {false, -1}}));
    EXPECT_FALSE(service.is_gamepad());
    EXPECT_EQ(service.device_name(), "keyboard");
}

TEST_F(DeviceServiceTest, KeyLabelsFollowTheLayout) {
    EXPECT_EQ(service.key_label(InputBinding::physical(Key::Q)), "Q");
    // A French board puts A where a US board has Q.
    service.set_keyboard_layout([](Key physical) { return physical == Key::Q ? Key::A : physical; });
    // Only physical bindings go through the layout function. The same binding now reads "A", and a
    // pad button has no key label at all.
    EXPECT_EQ(service.key_label(InputBinding::physical(Key::Q)), "A");
    EXPECT_EQ(service.key_label(InputBinding::logical(Key::KP_ENTER)), "Kp Enter");
    EXPECT_EQ(service.key_label(InputBinding::button(JoyButton::A)), "");
}

TEST_F(DeviceServiceTest, TheFuzzersCrashInputsRestoreAndParseClean) {
    // Each ends in a lone 0xC2 byte that a warning quotes; the escaping read one byte past it.
    for (const char* name : {"crash-binding-at-end.txt", "crash-lone-binding.txt", "crash-script-line-at-end.txt"}) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(MEKKANAUT_SOURCE_DIR) + "/tests/fuzz/corpus/input_bindings/" + name, std::ios::binary);
        ASSERT_TRUE(file);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(static_cast<unsigned char>(bytes.back()), 0xC2);
        // A view over the vector's bytes has no terminating zero behind it, unlike a std::string,
        // so the text really ends at the 0xC2 byte.
        const std::string_view text(bytes.data(), bytes.size());
        ScopedLogCapture log;
        service.restore(text);
        (void)InputScript::from_text(text);
        EXPECT_FALSE(log.warnings().empty());
        // The lone byte has to appear escaped in every warning, never raw.
        for (const std::string& line : log.warnings()) EXPECT_EQ(line.find('\xc2'), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace engine
