/*
 * Translates input codes to names and back through one table per enum. A code is the index of its
 * name, so going out is a bounds-checked lookup and coming back is a scan for the first name that
 * matches without regard to case. Nothing but position ties a name to its code: a code added to or
 * moved in an enum needs the same change in its table.
 */
#include "engine/input/input_codes.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// Display names in enum order.
constexpr std::array<std::string_view, size_t(Key::COUNT)> KEY_NAMES = {
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Tab", "Backspace", "Enter", "Kp Enter", "Insert", "Delete", "Home", "End",
    "PageUp", "PageDown",
    "Left", "Right", "Up", "Down",
    "Shift", "Ctrl", "Alt", "Meta", "CapsLock", "NumLock", "ScrollLock", "Print", "Pause",
    "Menu",
    "Space", "Apostrophe", "Comma", "Minus", "Period", "Slash", "Semicolon", "Equal",
    "BracketLeft", "Backslash", "BracketRight", "QuoteLeft",
    "Exclam", "QuoteDbl", "Asterisk", "Plus", "Colon", "Question", "AsciiTilde", "AsciiCircum",
    "Kp 0", "Kp 1", "Kp 2", "Kp 3", "Kp 4", "Kp 5", "Kp 6", "Kp 7", "Kp 8", "Kp 9",
    "Kp Multiply", "Kp Divide", "Kp Subtract", "Kp Add", "Kp Period",
    "VolumeUp", "VolumeDown", "VolumeMute", "MediaPlay", "MediaStop", "MediaNext",
    "MediaPrevious",
};

// The size comes from COUNT, so a surplus entry does not compile, but a forgotten one compiles and
// leaves an empty name at the end.
constexpr std::array<std::string_view, size_t(MouseButton::COUNT)> MOUSE_IDS = {
    "none", "left", "right", "middle", "x1", "x2",
    "wheel_up", "wheel_down", "wheel_left", "wheel_right",
};

// Unlike the tables for keys and mouse buttons, entry 0 is a real button here, so the search has
// to include it.
constexpr std::array<std::string_view, size_t(JoyButton::COUNT)> JOY_BUTTON_IDS = {
    "a", "b", "x", "y", "back", "guide", "start", "left_stick", "right_stick",
    "left_shoulder", "right_shoulder", "dpad_up", "dpad_down", "dpad_left", "dpad_right",
    "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
};

// These ids carry no direction; the binding text adds the sign after them.
constexpr std::array<std::string_view, size_t(JoyAxis::COUNT)> JOY_AXIS_IDS = {
    "left_x", "left_y", "right_x", "right_y", "trigger_left", "trigger_right",
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, which a plain char above
        // 127 can be, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A value outside the table, such as COUNT itself, gives an empty view. The views point at string
// literals, so they stay valid for the whole run.
template <class E, size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, E value) {
    const size_t i = static_cast<size_t>(value);
    return i < N ? names[i] : std::string_view{};
}

// Index 0 is skipped where it stands for "no value".
template <class E, size_t N>
std::optional<E> find_in(const std::array<std::string_view, N>& names, std::string_view name,
                         size_t first) {
    for (size_t i = first; i < N; ++i) {
        if (equal_ignoring_case(names[i], name)) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view key_name(Key key) { return name_in(KEY_NAMES, key); }
std::optional<Key> key_from_name(std::string_view name) {
    // Starting at 1 keeps the empty name of UNKNOWN out of the search; otherwise empty text would
    // be read as a key.
    return find_in<Key>(KEY_NAMES, name, 1);
}

std::string_view mouse_button_id(MouseButton button) { return name_in(MOUSE_IDS, button); }
std::optional<MouseButton> mouse_button_from_id(std::string_view id) {
    // "none" can be written but not read back, so the binding text "mouse:none" is rejected.
    return find_in<MouseButton>(MOUSE_IDS, id, 1);
}

std::string_view joy_button_id(JoyButton button) { return name_in(JOY_BUTTON_IDS, button); }
std::optional<JoyButton> joy_button_from_id(std::string_view id) {
    // The search starts at 0 because "a" sits there.
    return find_in<JoyButton>(JOY_BUTTON_IDS, id, 0);
}

std::string_view joy_axis_id(JoyAxis axis) { return name_in(JOY_AXIS_IDS, axis); }
std::optional<JoyAxis> joy_axis_from_id(std::string_view id) {
    return find_in<JoyAxis>(JOY_AXIS_IDS, id, 0);
}

}  // namespace engine
