/*
 * Builds bindings from codes, events or text, and measures how strongly an event drives one. The
 * factories set the kind and only the fields that kind uses, leaving the rest at their defaults,
 * so the defaulted equality never sees leftovers of another kind. Both strength methods first ask
 * matches() whether the event concerns the binding at all. from_text() goes back through the same
 * factories, so a binding read from text equals the one that was written.
 */
#include "engine/input/input_binding.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/input/input_event.h"

namespace engine {

InputBinding InputBinding::physical(Key key) {
    InputBinding b;
    b.kind = BindingKind::PHYSICAL_KEY;
    b.key = key;
    return b;
}

InputBinding InputBinding::logical(Key key) {
    InputBinding b;
    b.kind = BindingKind::KEY;
    b.key = key;
    return b;
}

InputBinding InputBinding::mouse(MouseButton button) {
    InputBinding b;
    b.kind = BindingKind::MOUSE_BUTTON;
    b.mouse_button = button;
    return b;
}

InputBinding InputBinding::button(JoyButton button) {
    InputBinding b;
    b.kind = BindingKind::JOY_BUTTON;
    b.joy_button = button;
    return b;
}

InputBinding InputBinding::axis(JoyAxis axis, int direction) {
    InputBinding b;
    b.kind = BindingKind::JOY_AXIS;
    b.joy_axis = axis;
    // The sign alone is kept: -5 becomes -1, while 0 and anything positive become 1. The strength
    // methods multiply by this value, so it must stay a unit.
    b.direction = direction < 0 ? int8_t{-1} : int8_t{1};
    return b;
}

// The pressed flag is not looked at, so a release gives the same binding as its press.
std::optional<InputBinding> InputBinding::from_event(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::KEY:
            if (event.physical_key != Key::UNKNOWN) return physical(event.physical_key);
            if (event.key != Key::UNKNOWN) return logical(event.key);
            return std::nullopt;
        case InputEventType::MOUSE_BUTTON:
            if (event.mouse_button == MouseButton::NONE) return std::nullopt;
            return mouse(event.mouse_button);
        case InputEventType::JOY_BUTTON:
            return button(event.joy_button);
        case InputEventType::JOY_AXIS:
            // No threshold applies here: a value of -0.05 already binds the negative direction,
            // and exactly 0 binds the positive one.
            return axis(event.joy_axis, event.axis_value < 0.0f ? -1 : 1);
        default:
            return std::nullopt;
    }
}

BindingSide InputBinding::side() const {
    return kind == BindingKind::JOY_BUTTON || kind == BindingKind::JOY_AXIS ? BindingSide::GAMEPAD
                                                                            : BindingSide::KEYBOARD;
}

bool InputBinding::matches(const InputEvent& event, bool same_direction) const {
    switch (kind) {
        case BindingKind::PHYSICAL_KEY:
            // Without the UNKNOWN check, a binding with no key set would match each key event
            // whose position is unknown.
            return event.type == InputEventType::KEY && key != Key::UNKNOWN &&
                   event.physical_key == key;
        case BindingKind::KEY:
            return event.type == InputEventType::KEY && key != Key::UNKNOWN && event.key == key;
        case BindingKind::MOUSE_BUTTON:
            return event.type == InputEventType::MOUSE_BUTTON && event.mouse_button == mouse_button;
        case BindingKind::JOY_BUTTON:
            return event.type == InputEventType::JOY_BUTTON && event.joy_button == joy_button;
        case BindingKind::JOY_AXIS:
            if (event.type != InputEventType::JOY_AXIS || event.joy_axis != joy_axis) return false;
            // Zero counts as positive here just as in from_event(), so a binding made from an axis
            // event matches that same event.
            return !same_direction || (event.axis_value < 0.0f ? -1 : 1) == direction;
    }
    return false;
}

std::optional<float> InputBinding::strength(const InputEvent& event, float deadzone) const {
    // The direction is left out of the match on purpose: a stick thrown from left to right must
    // give the left binding 0, not null, so the caller can tell that its hold has ended.
    if (!matches(event, false)) return std::nullopt;
    if (kind != BindingKind::JOY_AXIS) return event.pressed ? 1.0f : 0.0f;
    const float along = event.axis_value * float(direction);
    if (along <= deadzone) return 0.0f;
    // A dead zone of 1 would divide by zero below, so any tilt past it counts as full.
    if (deadzone >= 1.0f) return 1.0f;
    // Rescaling makes the strength start from 0 at the edge of the dead zone instead of jumping.
    // With a dead zone of 0.5, direction -1 and a value of -0.75, the tilt along the binding is
    // 0.75 and the strength 0.25 / 0.5 = 0.5.
    const float s = (along - deadzone) / (1.0f - deadzone);
    return s > 1.0f ? 1.0f : s;
}

std::optional<float> InputBinding::raw_strength(const InputEvent& event) const {
    if (!matches(event, false)) return std::nullopt;
    if (kind != BindingKind::JOY_AXIS) return event.pressed ? 1.0f : 0.0f;
    // A value of -0.3 gives 0.3 for direction -1; for direction 1 it is -0.3, which the clamp
    // turns into 0.
    return std::clamp(event.axis_value * float(direction), 0.0f, 1.0f);
}

std::string InputBinding::to_text() const {
    switch (kind) {
        case BindingKind::PHYSICAL_KEY: return fmt::format("pkey:{}", key_name(key));
        case BindingKind::KEY: return fmt::format("key:{}", key_name(key));
        case BindingKind::MOUSE_BUTTON: return fmt::format("mouse:{}", mouse_button_id(mouse_button));
        case BindingKind::JOY_BUTTON: return fmt::format("joy:{}", joy_button_id(joy_button));
        case BindingKind::JOY_AXIS:
            return fmt::format("axis:{}{}", joy_axis_id(joy_axis), direction < 0 ? '-' : '+');
    }
    return {};
}

// The prefix must match exactly, while the lookups ignore case: "pkey:space" is read and
// "PKEY:Space" is not. Blanks are not trimmed here, so "key: A" fails.
std::optional<InputBinding> InputBinding::from_text(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view kind = text.substr(0, colon);
    const std::string_view value = text.substr(colon + 1);
    if (kind == "pkey" || kind == "key") {
        auto key = key_from_name(value);
        if (!key) return std::nullopt;
        return kind == "pkey" ? physical(*key) : logical(*key);
    }
    if (kind == "mouse") {
        auto button = mouse_button_from_id(value);
        if (!button) return std::nullopt;
        return mouse(*button);
    }
    if (kind == "joy") {
        auto b = joy_button_from_id(value);
        if (!b) return std::nullopt;
        return button(*b);
    }
    // The sign is required, for triggers too, and the length check leaves at least one character
    // for the axis id.
    if (kind == "axis" && value.size() >= 2 && (value.back() == '+' || value.back() == '-')) {
        auto a = joy_axis_from_id(value.substr(0, value.size() - 1));
        if (!a) return std::nullopt;
        return axis(*a, value.back() == '-' ? -1 : 1);
    }
    return std::nullopt;
}

}  // namespace engine
