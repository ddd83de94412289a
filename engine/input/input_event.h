#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_codes.h"
#include "engine/math/vec2.h"

namespace engine {

class InputMap;

enum class InputEventType : uint8_t {
    // A keyboard key went down or up (or repeats while held: `echo`).
    KEY,
    // A mouse button went down or up at `position`.
    MOUSE_BUTTON,
    // The mouse moved to `position` by `relative`.
    MOUSE_MOTION,
    // A gamepad button of gamepad `device` went down or up.
    JOY_BUTTON,
    // A gamepad axis of gamepad `device` moved to `axis_value`.
    JOY_AXIS,
    // Finger `index` touched (`pressed`) or left the screen at `position`.
    TOUCH,
    // Finger `index` moved to `position` by `relative` while touching.
    TOUCH_DRAG,
    // A synthetic press or release of the named action with `strength` (0..1).
    ACTION,
    // Characters typed, as the keyboard layout and input method produce them (`text`, UTF-8).
    TEXT,
};

// One input event, as the platform backend, a scripted feed or game code produces it. A plain
// value: events are queued, recorded, compared and written as text. Positions are in logical
// canvas pixels (256x224), whatever the window size.
class InputEvent {
public:
    InputEventType type = InputEventType::KEY;
    bool pressed = false;
    // A key repeat generated while the key is held.
    bool echo = false;
    // The key went down or up while Alt, Ctrl or GUI (Super) was held (KEY): a desktop
    // command such as Alt+Enter, never a plain press of the key.
    bool command_modifier = false;
    // The key at this position of the board, named after a US layout (KEY).
    Key physical_key = Key::UNKNOWN;
    // The key the current layout produces (KEY); UNKNOWN when it has no engine code.
    Key key = Key::UNKNOWN;
    MouseButton mouse_button = MouseButton::NONE;
    JoyButton joy_button = JoyButton::A;
    JoyAxis joy_axis = JoyAxis::LEFT_X;
    // Gamepad device index (JOY_BUTTON, JOY_AXIS).
    int device = 0;
    // Finger index (TOUCH, TOUCH_DRAG).
    int index = 0;
    float axis_value = 0.0f;
    // Strength of a synthetic action event.
    float strength = 1.0f;
    Vec2 position;
    Vec2 relative;
    // Action name (ACTION).
    std::string action;
    // The characters typed (TEXT), UTF-8.
    std::string text;
    // The map of the input that delivered the event, which is_action() and its kin read. Set
    // on delivery and not part of the event's value: it always compares equal.
    struct DeliveringMap {
        const InputMap* map = nullptr;
        bool operator==(const DeliveringMap&) const { return true; }
    };
    DeliveringMap delivered_by;

    static InputEvent make_key(Key physical, Key logical, bool pressed, bool echo = false);
    static InputEvent make_mouse_button(MouseButton button, bool pressed, Vec2 position);
    static InputEvent make_mouse_motion(Vec2 position, Vec2 relative);
    static InputEvent make_joy_button(int device, JoyButton button, bool pressed);
    static InputEvent make_joy_axis(int device, JoyAxis axis, float value);
    static InputEvent make_touch(int index, bool pressed, Vec2 position);
    static InputEvent make_touch_drag(int index, Vec2 position, Vec2 relative);
    static InputEvent make_action(std::string action, bool pressed, float strength = 1.0f);
    static InputEvent make_text(std::string text);

    // Keys and mouse buttons: the inputs of the keyboard-and-mouse device.
    bool is_keyboard_side() const;
    // Gamepad buttons and axes.
    bool is_gamepad_side() const;

    // Whether the map of the input that delivered the event binds this event's input to
    // `action` (a press or a release of it); false for an event never delivered. Synthetic
    // events match by name.
    bool is_action(std::string_view action) const;
    // A press of `action` (a key repeat only with `allow_echo`).
    bool is_action_pressed(std::string_view action, bool allow_echo = false) const;
    // A release of `action`.
    bool is_action_released(std::string_view action) const;

    // One-line text form, e.g. "key Space Space down", "key Enter Enter down command",
    // "joy_axis 0 left_x -0.5",
    // "action jump down 1", "text 48c3a9" (the typed bytes in hexadecimal). from_text reads it
    // back exactly (floats are written round-trip).
    std::string to_text() const;
    static std::optional<InputEvent> from_text(std::string_view text);

    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
