/*
 * Checks the one-line text form of input events and the frame-numbered scripts built from it.
 * Events are written with to_text() and read back with from_text(), which returns an empty
 * optional for text it refuses. A script reader goes on after such a line, so its test counts
 * warnings as well as the entries that were kept.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/input_script.h"

namespace engine {
namespace {

// A key event held with Alt, Ctrl or GUI.
InputEvent command_key(Key key, bool pressed, bool echo) {
    // One key serves as both the physical and the logical code, as on a layout that moves neither.
    InputEvent event = InputEvent::make_key(key, key, pressed, echo);
    event.command_modifier = true;
    return event;
}

TEST(InputEventText, EveryKindRoundTrips) {
    // Values such as 0.1f and 1e-7f have no exact short decimal form, so the text has to carry
    // enough digits to give the same float back. The text events cover multi-byte UTF-8 and an
    // empty string.
    const std::vector<InputEvent> events = {
        InputEvent::make_key(Key::KP_ENTER, Key::UNKNOWN, true, true),
        InputEvent::make_key(Key::Q, Key::A, false),
        command_key(Key::ENTER, true, false),
        command_key(Key::ENTER, true, true),
        command_key(Key::ENTER, false, false),
        InputEvent::make_mouse_button(MouseButton::WHEEL_UP, true, Vec2(12.5f, 200.25f)),
        InputEvent::make_mouse_motion(Vec2(0.1f, 3), Vec2(-0.3f, 1e-7f)),
        InputEvent::make_joy_button(3, JoyButton::DPAD_LEFT, true),
        InputEvent::make_joy_axis(1, JoyAxis::TRIGGER_RIGHT, 0.123456789f),
        InputEvent::make_touch(2, false, Vec2(255, 223)),
        InputEvent::make_touch_drag(0, Vec2(1, 2), Vec2(-3, 4)),
        InputEvent::make_action("dialog_skip", true, 0.75f),
        InputEvent::make_text("Ж a\xe4\xb8\xad"),
        InputEvent::make_text(""),
    };
    for (const auto& event : events) {
        auto back = InputEvent::from_text(event.to_text());
        // Has to be fatal: the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << event.to_text();
        EXPECT_EQ(*back, event) << event.to_text();
    }
}

TEST(InputEventText, MalformedTextIsRefused) {
    // Flag words have a fixed order: "command echo" is refused although a key event may carry
    // both. The largest float is about 3.4e38, so even -1e39 is out of range.
    for (const char* text : {"", "key Space", "key Nope Space down", "key Enter Enter down command echo",
                             "key Enter Enter down echo echo", "key Enter Enter down shift", "joy_axis 0 left_x x",
                             "joy_button -1 a down", "mouse_button left sideways 1 2",
                             "touch 0 down 1", "action jump maybe", "teleport 1 2",
                             "text 4", "text zz", "text 41 42",
                             // Numbers no float holds (they would be written back as "inf").
                             "mouse_button left down 1e100 20", "mouse_motion 1 2 3 -1e39",
                             "touch_drag 0 1 2 1e40 0", "joy_axis 0 left_x 1e300"}) {
        EXPECT_FALSE(InputEvent::from_text(text).has_value()) << text;
    }
}

TEST(InputScriptText, KeepsFrameOrderAndSkipsBadLines) {
    ScopedLogCapture log;
    const InputScript script = InputScript::from_text(
        "# a comment\n"
        "5 action jump down 1\n"
        "2 key Space Space down\n"
        "5 action jump up 1   # trailing comment\n"
        "x key Space Space up\n"
        "7 nonsense\n");
    // One warning for the line whose frame is "x" and one for "nonsense". Neither the comment line
    // nor the trailing comment counts as an error.
    EXPECT_EQ(log.warnings().size(), 2u);
    ASSERT_EQ(script.entries().size(), 3u);
    EXPECT_EQ(script.events_at(5).size(), 2u);
    // Events of one frame keep the order of their lines, so the press comes before the release.
    EXPECT_TRUE(script.events_at(5)[0].pressed);
    // The skipped line at frame 7 does not extend the script.
    EXPECT_EQ(script.last_frame(), 5u);
    EXPECT_EQ(InputScript::from_text(script.to_text()), script);
}

}  // namespace
}  // namespace engine
