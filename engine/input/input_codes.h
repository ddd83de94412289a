#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Keys of the engine, independent of any platform library. The same codes serve as logical
// keys (what the keyboard layout produces) and as physical keys (the position on the board,
// named after the key a US layout has there).
enum class Key : uint16_t {
    UNKNOWN,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    NUM_0, NUM_1, NUM_2, NUM_3, NUM_4, NUM_5, NUM_6, NUM_7, NUM_8, NUM_9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    ESCAPE, TAB, BACKSPACE, ENTER, KP_ENTER, INSERT, DELETE, HOME, END, PAGE_UP, PAGE_DOWN,
    LEFT, RIGHT, UP, DOWN,
    SHIFT, CTRL, ALT, META, CAPS_LOCK, NUM_LOCK, SCROLL_LOCK, PRINT, PAUSE, MENU,
    SPACE, APOSTROPHE, COMMA, MINUS, PERIOD, SLASH, SEMICOLON, EQUAL, BRACKET_LEFT, BACKSLASH,
    BRACKET_RIGHT, QUOTE_LEFT,
    // Characters that only some layouts produce from a key of their own (logical keys).
    EXCLAM, QUOTE_DBL, ASTERISK, PLUS, COLON, QUESTION, ASCII_TILDE, ASCII_CIRCUM,
    KP_0, KP_1, KP_2, KP_3, KP_4, KP_5, KP_6, KP_7, KP_8, KP_9,
    KP_MULTIPLY, KP_DIVIDE, KP_SUBTRACT, KP_ADD, KP_PERIOD,
    VOLUME_UP, VOLUME_DOWN, VOLUME_MUTE, MEDIA_PLAY, MEDIA_STOP, MEDIA_NEXT, MEDIA_PREVIOUS,
    COUNT,
};

enum class MouseButton : uint8_t {
    NONE,
    LEFT,
    RIGHT,
    MIDDLE,
    X1,
    X2,
    // Wheel steps arrive as a press immediately followed by a release.
    WHEEL_UP,
    WHEEL_DOWN,
    WHEEL_LEFT,
    WHEEL_RIGHT,
    COUNT,
};

// Buttons of the standard gamepad layout; the face buttons are named by position as on the
// common controller (bottom A, right B, left X, top Y).
enum class JoyButton : uint8_t {
    A,
    B,
    X,
    Y,
    BACK,
    GUIDE,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
    MISC1,
    PADDLE1,
    PADDLE2,
    PADDLE3,
    PADDLE4,
    TOUCHPAD,
    COUNT,
};

// Axes of the standard gamepad layout. Sticks run from -1 to 1 (negative is left and up),
// triggers from 0 to 1.
enum class JoyAxis : uint8_t {
    LEFT_X,
    LEFT_Y,
    RIGHT_X,
    RIGHT_Y,
    TRIGGER_LEFT,
    TRIGGER_RIGHT,
    COUNT,
};

// Display names of keys ("Space", "A", "F5", "Kp Enter", "PageUp", "Up", ...); "" for UNKNOWN.
std::string_view key_name(Key key);
// The key with that display name (case-insensitive), if any.
std::optional<Key> key_from_name(std::string_view name);

// Short lower-case identifiers used in binding texts: "left", "wheel_up", "a", "dpad_up",
// "left_x", "trigger_right".
std::string_view mouse_button_id(MouseButton button);
std::optional<MouseButton> mouse_button_from_id(std::string_view id);
std::string_view joy_button_id(JoyButton button);
std::optional<JoyButton> joy_button_from_id(std::string_view id);
std::string_view joy_axis_id(JoyAxis axis);
std::optional<JoyAxis> joy_axis_from_id(std::string_view id);

}  // namespace engine
