#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_map.h"

namespace engine {

class Input;
class InputEvent;

// Which device the player uses (keyboard and mouse, or a gamepad) and the player's bindings:
// listed and replaced per side (keyboard side: keys and mouse buttons; gamepad side: gamepad
// buttons and axes), written to text and restored, reset to the project's default map.
class InputDeviceService {
public:
    // Device name of keyboard and mouse; every other name is a gamepad.
    static constexpr std::string_view KEYBOARD = "keyboard";
    static constexpr std::string_view GAMEPAD = "gamepad";

    // Watches the events `input` delivers; `input` must outlive this service. Every SceneTree
    // makes one for its input (SceneTree::input_devices()).
    explicit InputDeviceService(Input& input);
    ~InputDeviceService();
    InputDeviceService(const InputDeviceService&) = delete;
    InputDeviceService& operator=(const InputDeviceService&) = delete;

    // ---- Current device ----

    bool is_gamepad() const { return is_gamepad_; }
    // The gamepad's device index, -1 while the device is keyboard and mouse.
    int device_index() const { return device_index_; }
    // "keyboard" or "gamepad".
    std::string_view device_name() const { return is_gamepad_ ? GAMEPAD : KEYBOARD; }
    // Mouse travel (canvas pixels, summed) after which mouse movement switches to keyboard and
    // mouse.
    void set_mouse_motion_threshold(float pixels) { mouse_motion_threshold_ = pixels; }
    float mouse_motion_threshold() const { return mouse_motion_threshold_; }
    // Axis travel (0..1) after which stick or trigger movement switches to that gamepad.
    void set_axis_threshold(float travel) { axis_threshold_ = travel; }

    // Emitted once per change of the current device: whether it is a gamepad, and its index
    // (-1 for keyboard and mouse). A switch between two gamepads is a change.
    Signal<bool, int> device_changed;

    // ---- Bindings ----

    // The input queue whose map holds the bindings.
    Input& input() const { return input_; }

    // The project's default map; reset_to_defaults() copies it into the input map.
    void set_default_map(InputMap map) { default_map_ = std::move(map); }
    const InputMap& default_map() const { return default_map_; }
    // Reads the default map from a JSON file and makes it the input map. False (with a
    // warning) when the file cannot be read.
    bool load_default_map(const std::string& path);
    void reset_to_defaults();

    // The bindings of one side of an action, in order.
    std::vector<InputBinding> bindings(std::string_view action, BindingSide side) const;
    // Replaces the binding at `index` of one side of an action; an index past the side's end
    // appends. The binding must belong to that side. False (no change, a warning) otherwise.
    bool replace_binding(std::string_view action, BindingSide side, size_t index,
                         const InputBinding& binding);

    // All bindings of all actions as text, one action a line: "jump = pkey:Space, joy:a".
    std::string serialize() const;
    // Restores bindings from serialize()'s text: every well-formed action line replaces that
    // action's bindings. Unknown actions and malformed lines or bindings are skipped with a
    // warning; the rest is restored. Returns the number of actions restored.
    size_t restore(std::string_view text);

    // The display name of a key binding: the logical key's name, or for a physical binding
    // the name of the key the keyboard layout puts there (the US name when the layout gives
    // none). "" for other bindings.
    std::string key_label(const InputBinding& binding) const;
    // The platform's keyboard layout: physical key -> logical key (UNKNOWN when none).
    void set_keyboard_layout(std::function<Key(Key)> layout) { layout_ = std::move(layout); }

    // A binding of one side was replaced: the action and the new binding.
    Signal<std::string, InputBinding> keyboard_binding_changed;
    Signal<std::string, InputBinding> gamepad_binding_changed;
    // Bindings were reset or restored as a whole.
    Signal<> bindings_reloaded;

private:
    void on_event(const InputEvent& event);
    void switch_to(bool gamepad, int index);

    Input& input_;
    InputMap default_map_;
    ConnectionId event_connection_ = 0;
    bool is_gamepad_ = false;
    int device_index_ = -1;
    float mouse_motion_threshold_ = 8.0f;
    float axis_threshold_ = 0.5f;
    float mouse_travel_ = 0.0f;
    std::function<Key(Key)> layout_;
};

}  // namespace engine
