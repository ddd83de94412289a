#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input_codes.h"

namespace engine {

class InputEvent;

enum class BindingKind : uint8_t {
    // A key by its position on the board (the same place whatever the layout).
    PHYSICAL_KEY,
    // A key by what the current layout produces.
    KEY,
    MOUSE_BUTTON,
    JOY_BUTTON,
    // One direction of a gamepad axis.
    JOY_AXIS,
};

// Which device an input belongs to: keys and mouse buttons, or gamepad buttons and axes.
enum class BindingSide : uint8_t { KEYBOARD, GAMEPAD };

// One input bound to an action: a key, a mouse button, a gamepad button (of any gamepad) or
// one direction of a gamepad axis.
class InputBinding {
public:
    BindingKind kind = BindingKind::PHYSICAL_KEY;
    Key key = Key::UNKNOWN;
    MouseButton mouse_button = MouseButton::NONE;
    JoyButton joy_button = JoyButton::A;
    JoyAxis joy_axis = JoyAxis::LEFT_X;
    // -1 or +1 (JOY_AXIS).
    int8_t direction = 1;

    static InputBinding physical(Key key);
    static InputBinding logical(Key key);
    static InputBinding mouse(MouseButton button);
    static InputBinding button(JoyButton button);
    static InputBinding axis(JoyAxis axis, int direction);

    // The binding for the input of an event: a key event binds its physical key (its logical
    // key when the position is unknown), an axis event the direction of its value. Null for
    // motion, touch and action events.
    static std::optional<InputBinding> from_event(const InputEvent& event);

    BindingSide side() const;

    // Whether the event is of this input (same key, same button, or same axis; for an axis
    // the direction is read from the value and compared only when `same_direction`).
    bool matches(const InputEvent& event, bool same_direction = true) const;
    // The strength the event gives this binding, 0..1, or null when the event is not of this
    // input. An axis below `deadzone` (or pointing the other way) gives 0; above it the
    // strength rises linearly to 1 at full tilt.
    std::optional<float> strength(const InputEvent& event, float deadzone) const;
    // The same before the dead zone: an axis gives its tilt toward this binding's direction
    // (0..1), any other input 1 or 0.
    std::optional<float> raw_strength(const InputEvent& event) const;

    // Text form: "pkey:Space", "key:A", "mouse:left", "joy:a", "axis:left_x-", "axis:left_y+".
    std::string to_text() const;
    static std::optional<InputBinding> from_text(std::string_view text);

    bool operator==(const InputBinding&) const = default;
};

}  // namespace engine
