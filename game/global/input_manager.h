#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/node.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_codes.h"
#include "engine/render/texture.h"
#include "game/global/input_actions.h"

namespace engine {
class Input;
class InputDeviceService;
class InputEvent;
}  // namespace engine

namespace game {

// Knows which kind of device the player is using, lets the player rebind the eight
// rebindable actions (handing a taken input over to the action that held it) and turns the
// current bindings into short texts and icons for on-screen hints. One instance lives for the
// whole run and fills the InputManagerInstance slot of the ServiceLocator when constructed.
class InputManager : public engine::Node {
public:
    // The actions the player may rebind; a clash is searched in this order.
    static constexpr const auto& REBINDABLE_ACTIONS = InputActions::REBINDABLE;
    // Inputs the menus use to go back; never accepted as a binding (keys by physical position).
    static constexpr std::array<engine::Key, 1> RESERVED_KEYS = {engine::Key::ESCAPE};
    static constexpr std::array<engine::JoyButton, 1> RESERVED_JOY_BUTTONS = {engine::JoyButton::START};
    // Mouse travel that would switch the hints back to the keyboard: never reached.
    static constexpr float MOUSE_MOTION_THRESHOLD = 1'000'000'000.0f;
    // Trigger travel that counts as held for the win shortcut.
    static constexpr float TRIGGER_HELD = 0.5f;
    static constexpr std::string_view KEYBOARD_ICON_FOLDER = "sprites/ui/icons/keyboard";
    static constexpr std::string_view GAMEPAD_ICON_FOLDER = "sprites/ui/icons/gamepad";

    // What a hint shows of an action's bindings; "" when there is nothing to show.
    struct BindText {
        std::string keyboard;
        std::string gamepad;
        bool operator==(const BindText&) const = default;
    };

    InputManager();
    ~InputManager() override;

    static bool is_rebindable(std::string_view action) { return InputActions::is_rebindable(action); }

    // The last device the device service reported is a gamepad, and that gamepad's index
    // (-1 while the device is the keyboard).
    bool is_gamepad = false;
    int device_index = 0;

    // Binds `event`'s input as the first binding of its side of a rebindable action; another
    // rebindable action that held the input gets the one it replaced. True when it was bound;
    // false, with no change, for other actions, reserved inputs and events of no device side.
    bool rebind_action(std::string_view action, const engine::InputEvent& event);
    // Writes the bindings of all actions to the save file's settings (at once).
    void save_inputs();
    // Escape (by physical key) and the gamepad Start button.
    static bool is_reserved_input(const engine::InputEvent& event);
    // Both triggers of the current gamepad at TRIGGER_HELD or more.
    bool triggers_held() const;
    // A press of the gamepad Back button while both triggers are held.
    bool is_win_shortcut(const engine::InputEvent& event) const;

    BindText get_action_bind_text(std::string_view action, bool prefer_button = false) const;
    // Icons of the bind texts; an empty texture when there is none.
    engine::Texture get_gamepad_icon_for_action(std::string_view action, bool prefer_button = false);
    engine::Texture get_keyboard_icon_for_action(std::string_view action);

    // The hint text of one gamepad binding ("A", "LB", "LS Left", "Axis 7"); "" for a button
    // without a name and for bindings of the keyboard side.
    static std::string gamepad_bind_text(const engine::InputBinding& binding);
    // The icon name of a gamepad bind text, or nothing.
    static std::optional<std::string_view> gamepad_icon_name(std::string_view bind_text);
    // The icon name of a keyboard bind text (arrows show the movement letters), or nothing.
    static std::optional<std::string> keyboard_icon_name(std::string_view bind_text);

protected:
    void _ready() override;

private:
    // The input and device service of the tree this manager is in; null outside a tree.
    engine::Input* tree_input() const;
    engine::InputDeviceService* tree_input_devices() const;
    void on_device_changed(bool gamepad, int index);
    // The icon at `path` through the cache: loaded once, a missing file remembered as empty.
    engine::Texture cached_icon(const std::string& path);

    std::unordered_map<std::string, engine::Texture> icon_cache_;
};

}  // namespace game
