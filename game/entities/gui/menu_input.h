#pragma once

#include <array>
#include <string_view>

#include "engine/input/input_codes.h"
#include "engine/input/input_event.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

// Fixed menu controls that do not follow the player's bindings: single presses (automatic
// key repeats never count) of the arrow keys and WASD by key position, Space/Enter and
// Escape, and the gamepad's d-pad, A, B and Start; plus the held tests of hold-to-scroll. A key
// pressed with Alt, Ctrl or GUI (a desktop command such as Alt+Enter) is no confirm.
class MenuInput {
public:
    using Keys = std::array<engine::Key, 2>;
    static constexpr Keys _UP_KEYS = {engine::Key::UP, engine::Key::W};
    static constexpr Keys _DOWN_KEYS = {engine::Key::DOWN, engine::Key::S};
    static constexpr Keys _LEFT_KEYS = {engine::Key::LEFT, engine::Key::A};
    static constexpr Keys _RIGHT_KEYS = {engine::Key::RIGHT, engine::Key::D};
    static constexpr std::array<engine::Key, 3> _CONFIRM_KEYS = {engine::Key::SPACE, engine::Key::ENTER,
                                                                 engine::Key::KP_ENTER};
    static constexpr std::array<engine::Key, 1> _BACK_KEYS = {engine::Key::ESCAPE};
    static constexpr std::array<engine::JoyButton, 1> _UP_BUTTONS = {engine::JoyButton::DPAD_UP};
    static constexpr std::array<engine::JoyButton, 1> _DOWN_BUTTONS = {engine::JoyButton::DPAD_DOWN};
    static constexpr std::array<engine::JoyButton, 1> _LEFT_BUTTONS = {engine::JoyButton::DPAD_LEFT};
    static constexpr std::array<engine::JoyButton, 1> _RIGHT_BUTTONS = {engine::JoyButton::DPAD_RIGHT};
    static constexpr std::array<engine::JoyButton, 1> _CONFIRM_BUTTONS = {engine::JoyButton::A};
    static constexpr std::array<engine::JoyButton, 2> _BACK_BUTTONS = {engine::JoyButton::B, engine::JoyButton::START};
    // Left-stick deflection that counts as holding up or down.
    static constexpr float STICK_HELD = 0.7f;

    static bool is_up(const engine::InputEvent& event);
    static bool is_down(const engine::InputEvent& event);
    static bool is_left(const engine::InputEvent& event);
    static bool is_right(const engine::InputEvent& event);
    static bool is_confirm(const engine::InputEvent& event);
    static bool is_back(const engine::InputEvent& event);

    // A made-up press of the arrow key of "up", "down", "left" or "right" (a key event with
    // no key for any other name).
    static engine::InputEvent direction_event(std::string_view direction);

    // Held now in `input` (a tree's input): the keys, or on gamepad `device` the d-pad or the
    // left stick.
    static bool is_up_held(const engine::Input& input, int device);
    static bool is_down_held(const engine::Input& input, int device);

private:
    template <size_t N>
    static bool _is_key(const engine::InputEvent& event, const std::array<engine::Key, N>& keys);
    template <size_t N>
    static bool _is_button(const engine::InputEvent& event, const std::array<engine::JoyButton, N>& buttons);
    static bool _is_held(const engine::Input& input, const Keys& keys, engine::JoyButton button, int device,
                         float stick_sign);
};

}  // namespace game
