/*
 * Matches input events against the fixed key and button tables of the class. An event test joins a
 * key test with a button test, while the held tests poll the live input state instead.
 * direction_event goes the other way and builds a key press from a direction name. Nothing is
 * stored between calls.
 */
#include "game/entities/gui/menu_input.h"

#include <algorithm>

#include "engine/input/input.h"

namespace game {

using engine::InputEvent;
using engine::InputEventType;

template <size_t N>
bool MenuInput::_is_key(const InputEvent& event, const std::array<engine::Key, N>& keys) {
    // Releases and automatic repeats fail here, so a key held down counts once, at its first
    // press.
    return event.type == InputEventType::KEY && event.pressed && !event.echo &&
           std::find(keys.begin(), keys.end(), event.physical_key) != keys.end();
}

template <size_t N>
bool MenuInput::_is_button(const InputEvent& event, const std::array<engine::JoyButton, N>& buttons) {
    return event.type == InputEventType::JOY_BUTTON && event.pressed &&
           std::find(buttons.begin(), buttons.end(), event.joy_button) != buttons.end();
}

bool MenuInput::is_up(const InputEvent& event) { return _is_key(event, _UP_KEYS) || _is_button(event, _UP_BUTTONS); }
bool MenuInput::is_down(const InputEvent& event) {
    return _is_key(event, _DOWN_KEYS) || _is_button(event, _DOWN_BUTTONS);
}
bool MenuInput::is_left(const InputEvent& event) {
    return _is_key(event, _LEFT_KEYS) || _is_button(event, _LEFT_BUTTONS);
}
bool MenuInput::is_right(const InputEvent& event) {
    return _is_key(event, _RIGHT_KEYS) || _is_button(event, _RIGHT_BUTTONS);
}
bool MenuInput::is_confirm(const InputEvent& event) {
    // Alt+Enter and its kin are the desktop's commands, not a confirm.
    if (event.command_modifier) return false;
    return _is_key(event, _CONFIRM_KEYS) || _is_button(event, _CONFIRM_BUTTONS);
}
// Unlike is_confirm this has no modifier test, so Escape with Ctrl held still counts.
bool MenuInput::is_back(const InputEvent& event) {
    return _is_key(event, _BACK_KEYS) || _is_button(event, _BACK_BUTTONS);
}

InputEvent MenuInput::direction_event(std::string_view direction) {
    engine::Key key = engine::Key::UNKNOWN;
    // Index 0 of the key tables is the arrow key; putting W first would make "up" yield W.
    if (direction == "up") key = _UP_KEYS[0];
    if (direction == "down") key = _DOWN_KEYS[0];
    if (direction == "left") key = _LEFT_KEYS[0];
    if (direction == "right") key = _RIGHT_KEYS[0];
    return InputEvent::make_key(key, key, true);
}

// `stick_sign` lets one >= test serve both directions: for up it is -1, so an axis at -0.8 gives
// 0.8 and is held, while 0.8 gives -0.8 and is not. `device` matters to the gamepad tests, not to
// the keys.
bool MenuInput::_is_held(const engine::Input& input, const Keys& keys, engine::JoyButton button, int device,
                         float stick_sign) {
    return std::any_of(keys.begin(), keys.end(), [&input](engine::Key key) { return input.is_physical_key_pressed(key); }) ||
           input.is_joy_button_pressed(device, button) ||
           input.get_joy_axis(device, engine::JoyAxis::LEFT_Y) * stick_sign >= STICK_HELD;
}

bool MenuInput::is_up_held(const engine::Input& input, int device) {
    return _is_held(input, _UP_KEYS, _UP_BUTTONS[0], device, -1.0f);
}
bool MenuInput::is_down_held(const engine::Input& input, int device) {
    return _is_held(input, _DOWN_KEYS, _DOWN_BUTTONS[0], device, 1.0f);
}

}  // namespace game
