/*
 * Builds input events, answers whether an event presses or releases a named action, and converts
 * events to and from one line of text. The make functions fill the fields that belong to one event
 * type and leave the rest at their defaults; from_text ends in those functions too, so events read
 * from text get the same clamping. The action queries compare names for ACTION events and
 * otherwise ask the map that delivered_by points to. That map must still be alive when they are
 * called; without one they answer false.
 */
#include "engine/input/input_event.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/input/input_map.h"
#include "engine/input/text_tokens.h"

namespace engine {

namespace {

// Key names may hold spaces ("Kp Enter"); in event texts they are written with underscores.
std::string key_word(Key key) {
    // UNKNOWN gets a word of its own, so the key fields always fill two words and the word
    // positions in from_text stay fixed.
    if (key == Key::UNKNOWN) return "-";
    std::string word(key_name(key));
    for (char& c : word) {
        if (c == ' ') c = '_';
    }
    return word;
}

// Reverses key_word: "Kp_Enter" becomes "Kp Enter" before the lookup. A name the lookup does not
// know gives null, which is distinct from "-", a valid UNKNOWN.
std::optional<Key> key_from_word(std::string_view word) {
    if (word == "-") return Key::UNKNOWN;
    std::string name(word);
    for (char& c : name) {
        if (c == '_') c = ' ';
    }
    return key_from_name(name);
}

std::optional<bool> pressed_from_word(std::string_view word) {
    if (word == "down") return true;
    if (word == "up") return false;
    return std::nullopt;
}

const char* pressed_word(bool pressed) { return pressed ? "down" : "up"; }

// A number a float holds: beyond its range the event could not be written back as it was read.
std::optional<float> float_from_word(std::string_view word) {
    auto value = parse_double(word);
    if (!value) return std::nullopt;
    // 1e39 fits a double but becomes infinity as a float, so the check has to follow the
    // narrowing.
    const float narrowed = static_cast<float>(*value);
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

// Device and finger indices: 0 to 1'000'000. The range is checked on the parsed value before the
// cast, so a huge number is refused instead of being cut down to some other valid index.
std::optional<int> int_from_word(std::string_view word) {
    auto value = parse_integer(word);
    if (!value || *value < 0 || *value > 1'000'000) return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<Vec2> vec_from_words(std::string_view x, std::string_view y) {
    auto fx = float_from_word(x);
    auto fy = float_from_word(y);
    if (!fx || !fy) return std::nullopt;
    return Vec2(*fx, *fy);
}

}  // namespace

InputEvent InputEvent::make_key(Key physical, Key logical, bool pressed, bool echo) {
    InputEvent e;
    e.type = InputEventType::KEY;
    e.physical_key = physical;
    e.key = logical;
    e.pressed = pressed;
    // A release never carries echo, so make_key(k, k, false, true) gives a plain release, and
    // is_action_released needs no echo check.
    e.echo = echo && pressed;
    return e;
}

InputEvent InputEvent::make_mouse_button(MouseButton button, bool pressed, Vec2 position) {
    InputEvent e;
    e.type = InputEventType::MOUSE_BUTTON;
    e.mouse_button = button;
    e.pressed = pressed;
    e.position = position;
    return e;
}

InputEvent InputEvent::make_mouse_motion(Vec2 position, Vec2 relative) {
    InputEvent e;
    e.type = InputEventType::MOUSE_MOTION;
    e.position = position;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::make_joy_button(int device, JoyButton button, bool pressed) {
    InputEvent e;
    e.type = InputEventType::JOY_BUTTON;
    e.device = device;
    e.joy_button = button;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::make_joy_axis(int device, JoyAxis axis, float value) {
    InputEvent e;
    e.type = InputEventType::JOY_AXIS;
    e.device = device;
    e.joy_axis = axis;
    // Values outside the axis range are clamped, not refused: 1.2 is stored as 1, and so is
    // "joy_axis 0 left_x 1.2" when read from text.
    e.axis_value = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    return e;
}

InputEvent InputEvent::make_touch(int index, bool pressed, Vec2 position) {
    InputEvent e;
    e.type = InputEventType::TOUCH;
    e.index = index;
    e.pressed = pressed;
    e.position = position;
    return e;
}

InputEvent InputEvent::make_touch_drag(int index, Vec2 position, Vec2 relative) {
    InputEvent e;
    e.type = InputEventType::TOUCH_DRAG;
    e.index = index;
    e.position = position;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::make_action(std::string action, bool pressed, float strength) {
    InputEvent e;
    e.type = InputEventType::ACTION;
    e.action = std::move(action);
    e.pressed = pressed;
    e.strength = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    return e;
}

InputEvent InputEvent::make_text(std::string text) {
    InputEvent e;
    e.type = InputEventType::TEXT;
    // Typed text has no release. to_text does not write this flag, so a TEXT event built by hand
    // without it would not equal the one read back.
    e.pressed = true;
    e.text = std::move(text);
    return e;
}

bool InputEvent::is_keyboard_side() const {
    return type == InputEventType::KEY || type == InputEventType::MOUSE_BUTTON;
}

bool InputEvent::is_gamepad_side() const {
    return type == InputEventType::JOY_BUTTON || type == InputEventType::JOY_AXIS;
}

// Only the presence of a strength counts here, not its size: a release gives 0, which is still a
// match. The map is read at the time of the call, so a binding changed after delivery changes the
// answer.
bool InputEvent::is_action(std::string_view name) const {
    if (type == InputEventType::ACTION) return action == name;
    return delivered_by.map && delivered_by.map->event_strength(name, *this).has_value();
}

bool InputEvent::is_action_pressed(std::string_view name, bool allow_echo) const {
    // Comes before the type check, so it filters repeats for ACTION events as well as for events
    // matched through the map.
    if (echo && !allow_echo) return false;
    if (type == InputEventType::ACTION) return pressed && action == name;
    if (!delivered_by.map) return false;
    auto strength = delivered_by.map->event_strength(name, *this);
    return strength && *strength > 0.0f;
}

// For an axis, every event that the map rates at strength 0 counts as a release, whether or not
// the axis was past the dead zone before. Callers that need a single release must keep the
// previous state themselves.
bool InputEvent::is_action_released(std::string_view name) const {
    if (type == InputEventType::ACTION) return !pressed && action == name;
    if (!delivered_by.map) return false;
    auto strength = delivered_by.map->event_strength(name, *this);
    return strength && *strength == 0.0f;
}

// Writes only the fields that belong to the event's type, so an event with other fields changed
// from their defaults does not compare equal after a round trip. The word order here and the word
// counts in from_text must change together. The delivering map is not written: an event read back
// matches no action through a map until it is delivered.
std::string InputEvent::to_text() const {
    switch (type) {
        case InputEventType::KEY:
            return fmt::format("key {} {} {}{}{}", key_word(physical_key), key_word(key),
                               pressed_word(pressed), echo ? " echo" : "", command_modifier ? " command" : "");
        case InputEventType::MOUSE_BUTTON:
            return fmt::format("mouse_button {} {} {} {}", mouse_button_id(mouse_button),
                               pressed_word(pressed), position.x, position.y);
        case InputEventType::MOUSE_MOTION:
            return fmt::format("mouse_motion {} {} {} {}", position.x, position.y, relative.x,
                               relative.y);
        case InputEventType::JOY_BUTTON:
            return fmt::format("joy_button {} {} {}", device, joy_button_id(joy_button),
                               pressed_word(pressed));
        case InputEventType::JOY_AXIS:
            return fmt::format("joy_axis {} {} {}", device, joy_axis_id(joy_axis), axis_value);
        case InputEventType::TOUCH:
            return fmt::format("touch {} {} {} {}", index, pressed_word(pressed), position.x,
                               position.y);
        case InputEventType::TOUCH_DRAG:
            return fmt::format("touch_drag {} {} {} {} {}", index, position.x, position.y,
                               relative.x, relative.y);
        case InputEventType::ACTION:
            return fmt::format("action {} {} {}", action, pressed_word(pressed), strength);
        case InputEventType::TEXT: {
            std::string hex;
            // The bytes are taken as unsigned so that each formats as two hex digits: 0xc3 gives
            // "c3", where a negative char value would give a minus sign.
            for (unsigned char c : text) hex += fmt::format("{:02x}", c);
            return "text " + hex;
        }
    }
    // Reached only when type holds a value outside the enumeration; from_text refuses the
    // resulting empty text.
    return {};
}

// The first word picks the form and the word count must fit it, so extra or missing words give
// null, as does any word that does not parse. There is no partly filled result.
std::optional<InputEvent> InputEvent::from_text(std::string_view text) {
    const auto w = split_words(text);
    if (w.empty()) return std::nullopt;
    const std::string_view kind = w[0];
    if (kind == "key" && w.size() >= 4 && w.size() <= 6) {
        auto physical = key_from_word(w[1]);
        auto logical = key_from_word(w[2]);
        auto pressed = pressed_from_word(w[3]);
        // Optional trailing words, in this order: "echo", "command".
        size_t next = 4;
        const bool echo = next < w.size() && w[next] == "echo";
        if (echo) ++next;
        const bool command = next < w.size() && w[next] == "command";
        if (command) ++next;
        // Comparing next with the word count refuses leftovers. "key A A down command" stops at
        // next = 5 of 5 words and passes; "key A A down command echo" stops at 5 of 6 and fails,
        // because echo is looked for only before command.
        if (!physical || !logical || !pressed || next != w.size()) return std::nullopt;
        InputEvent e = make_key(*physical, *logical, *pressed, echo);
        // make_key has no parameter for the modifier, so it is set afterwards; without this line
        // the round trip would lose it.
        e.command_modifier = command;
        return e;
    }
    if (kind == "mouse_button" && w.size() == 5) {
        auto button = mouse_button_from_id(w[1]);
        auto pressed = pressed_from_word(w[2]);
        auto pos = vec_from_words(w[3], w[4]);
        if (!button || !pressed || !pos) return std::nullopt;
        return make_mouse_button(*button, *pressed, *pos);
    }
    if (kind == "mouse_motion" && w.size() == 5) {
        auto pos = vec_from_words(w[1], w[2]);
        auto rel = vec_from_words(w[3], w[4]);
        if (!pos || !rel) return std::nullopt;
        return make_mouse_motion(*pos, *rel);
    }
    if (kind == "joy_button" && w.size() == 4) {
        auto device = int_from_word(w[1]);
        auto button = joy_button_from_id(w[2]);
        auto pressed = pressed_from_word(w[3]);
        if (!device || !button || !pressed) return std::nullopt;
        return make_joy_button(*device, *button, *pressed);
    }
    if (kind == "joy_axis" && w.size() == 4) {
        auto device = int_from_word(w[1]);
        auto axis = joy_axis_from_id(w[2]);
        auto value = float_from_word(w[3]);
        if (!device || !axis || !value) return std::nullopt;
        return make_joy_axis(*device, *axis, *value);
    }
    if (kind == "touch" && w.size() == 5) {
        auto index = int_from_word(w[1]);
        auto pressed = pressed_from_word(w[2]);
        auto pos = vec_from_words(w[3], w[4]);
        if (!index || !pressed || !pos) return std::nullopt;
        return make_touch(*index, *pressed, *pos);
    }
    if (kind == "touch_drag" && w.size() == 6) {
        auto index = int_from_word(w[1]);
        auto pos = vec_from_words(w[2], w[3]);
        auto rel = vec_from_words(w[4], w[5]);
        if (!index || !pos || !rel) return std::nullopt;
        return make_touch_drag(*index, *pos, *rel);
    }
    if (kind == "action" && (w.size() == 3 || w.size() == 4)) {
        auto pressed = pressed_from_word(w[2]);
        // The strength word may be left out: "action jump down" means full strength 1. A word that
        // is present but malformed sets the optional to null and fails the whole event.
        std::optional<float> strength = 1.0f;
        if (w.size() == 4) strength = float_from_word(w[3]);
        if (!pressed || !strength) return std::nullopt;
        return make_action(std::string(w[1]), *pressed, *strength);
    }
    // An empty text has no second word.
    if (kind == "text" && w.size() <= 2) {
        const std::string_view hex = w.size() == 2 ? w[1] : std::string_view();
        // Two digits make one byte, so an odd count cannot be a complete text.
        if (hex.size() % 2 != 0) return std::nullopt;
        std::string bytes;
        for (size_t i = 0; i < hex.size(); i += 2) {
            unsigned value = 0;
            const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
            // from_chars succeeds after a single valid digit, so the end must be checked too: "4g"
            // reports no error but stops one character early. "48c3a9" gives the bytes 48, c3 and
            // a9.
            if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
            bytes += char(value);
        }
        return make_text(std::move(bytes));
    }
    return std::nullopt;
}

}  // namespace engine
