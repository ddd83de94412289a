#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/input/input_codes.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/math/vec2.h"

namespace engine {

class InputScript;
class SceneTree;

// The input service: one queue for every input event (platform, scripted feed, synthetic
// actions), the per-frame state of actions, keys, buttons and axes, and the input map.
//
// Events queued between frames are delivered at the start of the next frame, before its first
// physics step (or before its processing when no step is due): the state is updated, then
// `event_delivered` is emitted and the event goes through the tree's `_input` and
// `_unhandled_input`. Events queued while delivering are delivered in the same batch.
//
// "Just pressed" and "just released" are stamped per physics step and per frame: read in
// `_physics_process`, a press is "just" in the first physics step after it arrived; read in
// `_process`, in the frame it arrived. A press and release arriving together still count as
// just pressed (and just released), so short taps are never lost.
class Input {
public:
    // The input of `tree`, which sends delivered events through the tree's nodes; every
    // SceneTree makes its own (SceneTree::input()). Without a tree, events only update the
    // state.
    explicit Input(SceneTree* tree = nullptr);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    InputMap& input_map() { return map_; }
    const InputMap& input_map() const { return map_; }

    // Frame hooks: the owning tree calls them at the start of each physics step and frame; a
    // loop without a tree calls them itself.
    void begin_physics_step();
    void begin_process_frame();

    // Queues an event for the next delivery.
    void parse_input_event(const InputEvent& event);
    // Queues a synthetic action event.
    void action_press(std::string_view action, float strength = 1.0f);
    void action_release(std::string_view action);
    // Delivers the queued events now, counted as arriving before the next frame.
    void flush_events();
    // Queues releases of everything held (window focus lost).
    void release_all();

    // Events of `feed` for frame N are queued (after the platform's) when frame N starts;
    // null stops feeding. The feed must outlive its use.
    void set_feed(const InputScript* feed) { feed_ = feed; }
    // Every delivered event is added to `recorder` under its frame; null stops recording.
    void set_recorder(InputScript* recorder) { recorder_ = recorder; }
    // The number of the frame running now (the last one run between frames; 0 before the
    // first). Frames count from 1.
    uint64_t frame() const { return process_tick_; }

    // ---- Action state ----

    bool is_action_pressed(std::string_view action) const;
    bool is_action_just_pressed(std::string_view action) const;
    bool is_action_just_released(std::string_view action) const;
    // 0..1: the strongest input holding the action.
    float get_action_strength(std::string_view action) const;
    // 0..1: the strongest input on the action before its dead zone, so an axis tilted less
    // than the dead zone reads above 0 while the action is not pressed.
    float get_action_raw_strength(std::string_view action) const;
    // Strength of `positive` minus strength of `negative`.
    float get_axis(std::string_view negative, std::string_view positive) const;
    // Two axes as a vector of length at most 1 (each action's dead zone already applied).
    Vec2 get_vector(std::string_view negative_x, std::string_view positive_x,
                    std::string_view negative_y, std::string_view positive_y) const;

    // ---- Raw device state ----

    bool is_key_pressed(Key key) const { return keys_.test(size_t(key)); }
    bool is_physical_key_pressed(Key key) const { return physical_keys_.test(size_t(key)); }
    bool is_mouse_button_pressed(MouseButton button) const {
        return mouse_buttons_.test(size_t(button));
    }
    bool is_joy_button_pressed(int device, JoyButton button) const;
    // -1..1 (triggers 0..1); 0 for an unknown gamepad.
    float get_joy_axis(int device, JoyAxis axis) const;
    // The mouse position in canvas pixels.
    Vec2 get_mouse_position() const { return mouse_position_; }

    // ---- Gamepads ----

    // The platform reports gamepads coming and going. A gamepad leaving releases (through the
    // queue) whatever it held.
    void set_joy_connected(int device, bool connected, std::string name = {});
    bool is_joy_connected(int device) const;
    std::vector<int> get_connected_joypads() const;
    std::string get_joy_name(int device) const;

    // Every delivered event, after the state was updated and before the nodes see it.
    Signal<const InputEvent&> event_delivered;
    // A gamepad was connected (true) or disconnected (false).
    Signal<int, bool> joy_connection_changed;

private:
    struct ActionState {
        bool pressed = false;
        float strength = 0.0f;
        float raw_strength = 0.0f;
        uint64_t pressed_physics = 0;
        uint64_t pressed_process = 0;
        uint64_t released_physics = 0;
        uint64_t released_process = 0;
        // An input acting on the action: its identity, its strength and its strength before
        // the dead zone. It holds the action while `strength` is above 0.
        struct Source {
            uint64_t id = 0;
            float strength = 0.0f;
            float raw = 0.0f;
        };
        std::vector<Source> sources;
    };
    struct Joypad {
        bool connected = false;
        std::string name;
        std::bitset<size_t(JoyButton::COUNT)> buttons;
        std::array<float, size_t(JoyAxis::COUNT)> axes{};
    };

    void deliver(uint64_t physics_step, uint64_t process_frame);
    // Queues releases of every button and axis the gamepad holds.
    void queue_joypad_release(int device, const Joypad& pad);
    void update_state(const InputEvent& event, uint64_t physics_step, uint64_t process_frame);
    void update_action(const std::string& name, uint64_t source, float strength, float raw,
                       uint64_t physics_step, uint64_t process_frame);
    const ActionState* find_state(std::string_view action) const;
    uint64_t now() const { return in_physics_ ? physics_tick_ : process_tick_; }

    InputMap map_;
    std::vector<InputEvent> queue_;
    std::map<std::string, ActionState, std::less<>> actions_;
    std::bitset<size_t(Key::COUNT)> keys_;
    std::bitset<size_t(Key::COUNT)> physical_keys_;
    // Keys held now as they were pressed: physical and logical code.
    std::vector<std::pair<Key, Key>> held_keys_;
    std::bitset<size_t(MouseButton::COUNT)> mouse_buttons_;
    std::map<int, Joypad> joypads_;
    Vec2 mouse_position_;

    SceneTree* tree_ = nullptr;
    const InputScript* feed_ = nullptr;
    InputScript* recorder_ = nullptr;
    uint64_t physics_tick_ = 0;
    uint64_t process_tick_ = 0;
    uint64_t fed_frame_ = 0;
    bool in_physics_ = false;
    bool flushed_this_frame_ = false;
    bool delivering_ = false;
};

}  // namespace engine
