/*
 * Turns queued input events into device state and named action state that can be polled, and
 * passes each event on to listeners. deliver() takes the events in order: update_state() records
 * the device and feeds matching bindings to update_action(), then the recorder, the signal and the
 * scene tree get the event. The regular delivery happens in a frame's first physics step, or in
 * the process frame if there was none, so physics steps must come before begin_process_frame().
 * Action changes are stamped with both a physics and a process tick, which the just-pressed and
 * just-released queries compare with now().
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/input/input_script.h"

namespace engine {

namespace {

// Identities of the inputs that can hold an action, so that two inputs holding the same
// action release it only when both let go.
enum SourceKind : uint64_t { SOURCE_KEY = 1, SOURCE_MOUSE, SOURCE_BUTTON, SOURCE_AXIS, SOURCE_ACTION };

// Packs the kind from bit 56 up, the device in bits 24 to 55 and the code below. A press and its
// release must give the same number, or update_action() could not find the entry to remove.
uint64_t source_of(const InputEvent& event, const InputBinding& binding) {
    const uint64_t kind_bits = [&]() -> uint64_t {
        switch (event.type) {
            case InputEventType::KEY: return SOURCE_KEY;
            case InputEventType::MOUSE_BUTTON: return SOURCE_MOUSE;
            case InputEventType::JOY_BUTTON: return SOURCE_BUTTON;
            case InputEventType::JOY_AXIS: return SOURCE_AXIS;
            default: return SOURCE_ACTION;
        }
    }();
    uint64_t code = 0;
    switch (event.type) {
        // Bit 16 sets a logical key apart from a physical key of the same value: 65 becomes 65601
        // when it is logical.
        case InputEventType::KEY:
            // A physical and a logical binding of the same key press are one source.
            code = event.physical_key != Key::UNKNOWN ? uint64_t(event.physical_key)
                                                      : (uint64_t(event.key) | 0x10000u);
            break;
        case InputEventType::MOUSE_BUTTON: code = uint64_t(event.mouse_button); break;
        case InputEventType::JOY_BUTTON: code = uint64_t(event.joy_button); break;
        case InputEventType::JOY_AXIS:
            // Each direction of an axis is its own source: axis 1 gives 3 for a negative binding
            // and 2 otherwise. An action bound to both directions keeps two entries that do not
            // overwrite each other.
            code = uint64_t(event.joy_axis) * 2 + (binding.direction < 0 ? 1 : 0);
            break;
        default: break;
    }
    // The step through uint32_t keeps a negative device number from spreading its sign into the
    // kind bits.
    return (kind_bits << 56) | (uint64_t(uint32_t(event.device)) << 24) | code;
}

}  // namespace

Input::Input(SceneTree* tree) : tree_(tree) {}

Input::~Input() = default;

void Input::begin_physics_step() {
    ++physics_tick_;
    in_physics_ = true;
    // With the counters at physics 10 and process 5, the first step stamps events 11 and 6, since
    // the process frame that follows will be number 6. A second step in the same frame is number
    // 12 and no longer sees them as just pressed.
    if (!flushed_this_frame_) {
        flushed_this_frame_ = true;
        deliver(physics_tick_, process_tick_ + 1);
    }
}

void Input::begin_process_frame() {
    ++process_tick_;
    in_physics_ = false;
    // No physics step ran in this frame, so events are stamped for the next one, which can then
    // still report them as just pressed.
    if (!flushed_this_frame_) deliver(physics_tick_ + 1, process_tick_);
    flushed_this_frame_ = false;
}

void Input::parse_input_event(const InputEvent& event) { queue_.push_back(event); }

// Goes through the queue like device input, so the action changes at the next delivery and not
// during this call.
void Input::action_press(std::string_view action, float strength) {
    queue_.push_back(InputEvent::make_action(std::string(action), true, strength));
}

void Input::action_release(std::string_view action) {
    queue_.push_back(InputEvent::make_action(std::string(action), false, 0.0f));
}

// Stamps events for the coming step and frame. The frame's flag is left alone, so the regular
// delivery still takes place.
void Input::flush_events() { deliver(physics_tick_ + 1, process_tick_ + 1); }

// Only queues the releases. The held state stays until deliver() processes them, so listeners
// receive them like other events.
void Input::release_all() {
    for (const auto& [physical, logical] : held_keys_) {
        queue_.push_back(InputEvent::make_key(physical, logical, false));
    }
    for (size_t b = 1; b < size_t(MouseButton::COUNT); ++b) {
        if (mouse_buttons_.test(b)) {
            queue_.push_back(InputEvent::make_mouse_button(MouseButton(b), false, mouse_position_));
        }
    }
    for (const auto& [device, pad] : joypads_) queue_joypad_release(device, pad);
}

void Input::queue_joypad_release(int device, const Joypad& pad) {
    for (size_t b = 0; b < size_t(JoyButton::COUNT); ++b) {
        if (pad.buttons.test(b)) {
            queue_.push_back(InputEvent::make_joy_button(device, JoyButton(b), false));
        }
    }
    for (size_t a = 0; a < size_t(JoyAxis::COUNT); ++a) {
        // An axis has no pressed flag, so one that is away from zero is brought back by an event
        // with value zero.
        if (pad.axes[a] != 0.0f) {
            queue_.push_back(InputEvent::make_joy_axis(device, JoyAxis(a), 0.0f));
        }
    }
}

void Input::deliver(uint64_t physics_step, uint64_t process_frame) {
    if (delivering_) return;  // events queued by handlers join the running delivery
    // Several deliveries can name the same frame, for example after flush_events(); fed_frame_
    // makes sure its events are fetched once.
    if (feed_ && process_frame > fed_frame_) {
        fed_frame_ = process_frame;
        for (auto& event : feed_->events_at(process_frame)) queue_.push_back(std::move(event));
    }
    if (queue_.empty()) return;
    delivering_ = true;
    // The size is read again on each pass, so events added by handlers are delivered in this run,
    // with the same stamps.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied out: handlers may queue more and reallocate the queue.
        InputEvent event = queue_[i];
        event.delivered_by.map = &map_;
        // State comes first, so that a handler polling an action sees the effect of the event it
        // is handling.
        update_state(event, physics_step, process_frame);
        if (recorder_) recorder_->add(process_frame, event);
        event_delivered.emit(event);
        if (tree_) tree_->push_input(event);
    }
    queue_.clear();
    delivering_ = false;
}

void Input::update_state(const InputEvent& delivered, uint64_t physics_step,
                         uint64_t process_frame) {
    const InputEvent* event_ptr = &delivered;
    InputEvent release;
    switch (delivered.type) {
        case InputEventType::KEY: {
            if (delivered.echo) return;  // repeats change nothing
            // A release counts for the key as it was pressed, even if the layout changed in
            // between or the release names only one of the two codes.
            auto held = std::find_if(held_keys_.begin(), held_keys_.end(), [&](const auto& k) {
                return delivered.physical_key != Key::UNKNOWN ? k.first == delivered.physical_key
                                                              : k.second == delivered.key;
            });
            if (delivered.pressed) {
                if (held == held_keys_.end()) {
                    held_keys_.emplace_back(delivered.physical_key, delivered.key);
                } else {
                    held->second = delivered.key;
                }
            } else if (held != held_keys_.end()) {
                // A key pressed as Q and released as A after a layout change becomes a release of
                // Q, so bindings on Q let go. Listeners still get the event as it arrived.
                release = InputEvent::make_key(held->first, held->second, false);
                held_keys_.erase(held);
                // The rewritten release clears the code from the press; the code this event
                // carried is cleared here.
                if (delivered.key != Key::UNKNOWN) keys_.reset(size_t(delivered.key));
                event_ptr = &release;
            }
            const InputEvent& key = *event_ptr;
            if (key.key != Key::UNKNOWN) keys_.set(size_t(key.key), key.pressed);
            if (key.physical_key != Key::UNKNOWN) {
                physical_keys_.set(size_t(key.physical_key), key.pressed);
            }
            break;
        }
        case InputEventType::MOUSE_BUTTON:
            mouse_buttons_.set(size_t(delivered.mouse_button), delivered.pressed);
            mouse_position_ = delivered.position;
            break;
        case InputEventType::MOUSE_MOTION:
            mouse_position_ = delivered.position;
            return;
        case InputEventType::JOY_BUTTON:
            // Indexing creates the pad on its first event, even before set_joy_connected() has
            // named it.
            joypads_[delivered.device].buttons.set(size_t(delivered.joy_button), delivered.pressed);
            break;
        case InputEventType::JOY_AXIS:
            joypads_[delivered.device].axes[size_t(delivered.joy_axis)] = delivered.axis_value;
            break;
        case InputEventType::TOUCH:
        case InputEventType::TOUCH_DRAG:
        case InputEventType::TEXT:
            return;
        case InputEventType::ACTION:
            // The tiny minimum lets a press with strength 0 still hold the action, because
            // update_action() treats zero as released.
            const float strength = delivered.pressed ? std::max(delivered.strength, 1e-6f) : 0.0f;
            // Scripted presses of an action share one source, so a single action_release() ends
            // several action_press() calls.
            update_action(delivered.action, uint64_t(SOURCE_ACTION) << 56, strength, strength, physics_step,
                          process_frame);
            return;
    }
    const InputEvent& event = *event_ptr;
    for (const InputAction& action : map_.actions()) {
        for (const InputBinding& binding : action.bindings) {
            // No value skips the binding. A value of zero must still go on, since that is what
            // removes the source when an input is let go.
            auto strength = binding.strength(event, action.deadzone);
            if (strength) {
                update_action(action.name, source_of(event, binding), *strength,
                              binding.raw_strength(event).value_or(0.0f), physics_step, process_frame);
            }
        }
    }
}

// Adds, updates or removes one source of the action, then derives the action's state from the
// sources that remain.
void Input::update_action(const std::string& name, uint64_t source, float strength, float raw,
                          uint64_t physics_step, uint64_t process_frame) {
    auto it = actions_.find(name);
    if (it == actions_.end()) it = actions_.emplace(name, ActionState{}).first;
    ActionState& state = it->second;
    auto pos = std::find_if(state.sources.begin(), state.sources.end(),
                            [source](const ActionState::Source& s) { return s.id == source; });
    // An axis inside the dead zone stays listed for its raw strength without holding the action.
    if (strength > 0.0f || raw > 0.0f) {
        if (pos == state.sources.end()) {
            state.sources.push_back({source, strength, raw});
        } else {
            pos->strength = strength;
            pos->raw = raw;
        }
    } else if (pos != state.sources.end()) {
        state.sources.erase(pos);
    }
    // Recomputed from zero so that a departed source leaves no trace. With a key at 1.0 and a
    // stick at 0.4 the strength is 1.0; releasing the key lowers it to 0.4 and the action stays
    // pressed.
    state.strength = 0.0f;
    state.raw_strength = 0.0f;
    for (const ActionState::Source& s : state.sources) {
        state.strength = std::max(state.strength, s.strength);
        state.raw_strength = std::max(state.raw_strength, s.raw);
    }
    const bool now_pressed = state.strength > 0.0f;
    // Stamps move only when the pressed state flips, so a second input joining a held action is
    // not a new press. A tap delivered within one run gets equal press and release stamps, and
    // both queries then report it.
    if (now_pressed && !state.pressed) {
        state.pressed_physics = physics_step;
        state.pressed_process = process_frame;
    } else if (!now_pressed && state.pressed) {
        state.released_physics = physics_step;
        state.released_process = process_frame;
    }
    state.pressed = now_pressed;
}

// Looks up without inserting, so a name that has had no update yet reads as not pressed with
// strength 0.
const Input::ActionState* Input::find_state(std::string_view action) const {
    auto it = actions_.find(action);
    return it == actions_.end() ? nullptr : &it->second;
}

bool Input::is_action_pressed(std::string_view action) const {
    const ActionState* s = find_state(action);
    return s && s->pressed;
}

bool Input::is_action_just_pressed(std::string_view action) const {
    const ActionState* s = find_state(action);
    if (!s) return false;
    // Physics code and process code each compare their own stamp, so each sees the press in its
    // own tick. Tick 0, before the first step or frame, never counts.
    return (in_physics_ ? s->pressed_physics : s->pressed_process) == now() && now() != 0;
}

bool Input::is_action_just_released(std::string_view action) const {
    const ActionState* s = find_state(action);
    if (!s) return false;
    return (in_physics_ ? s->released_physics : s->released_process) == now() && now() != 0;
}

float Input::get_action_strength(std::string_view action) const {
    const ActionState* s = find_state(action);
    return s ? s->strength : 0.0f;
}

float Input::get_action_raw_strength(std::string_view action) const {
    const ActionState* s = find_state(action);
    return s ? s->raw_strength : 0.0f;
}

float Input::get_axis(std::string_view negative, std::string_view positive) const {
    // Opposite actions held equally cancel out: 1 - 1 gives 0.
    return get_action_strength(positive) - get_action_strength(negative);
}

Vec2 Input::get_vector(std::string_view negative_x, std::string_view positive_x,
                       std::string_view negative_y, std::string_view positive_y) const {
    // Without the limit, both axes at full strength would give (1, 1), with a length of about
    // 1.41, and diagonals would be faster.
    return Vec2(get_axis(negative_x, positive_x), get_axis(negative_y, positive_y))
        .limit_length(1.0f);
}

bool Input::is_joy_button_pressed(int device, JoyButton button) const {
    auto it = joypads_.find(device);
    return it != joypads_.end() && it->second.buttons.test(size_t(button));
}

float Input::get_joy_axis(int device, JoyAxis axis) const {
    auto it = joypads_.find(device);
    return it == joypads_.end() ? 0.0f : it->second.axes[size_t(axis)];
}

void Input::set_joy_connected(int device, bool connected, std::string name) {
    Joypad& pad = joypads_[device];
    if (connected) {
        pad.name = std::move(name);
    } else {
        // What the pad still held is released through the queue, so those actions end at the next
        // delivery, after the signal below has been emitted.
        queue_joypad_release(device, pad);
    }
    // A repeated report may update the name but emits no second signal.
    if (pad.connected == connected) return;
    pad.connected = connected;
    joy_connection_changed.emit(device, connected);
}

bool Input::is_joy_connected(int device) const {
    auto it = joypads_.find(device);
    return it != joypads_.end() && it->second.connected;
}

std::vector<int> Input::get_connected_joypads() const {
    std::vector<int> devices;
    for (const auto& [device, pad] : joypads_) {
        // Pads stay in the map after they disconnect, so they are filtered out here, while
        // get_joy_name() can still return their last name.
        if (pad.connected) devices.push_back(device);
    }
    return devices;
}

std::string Input::get_joy_name(int device) const {
    auto it = joypads_.find(device);
    return it == joypads_.end() ? std::string{} : it->second.name;
}

}  // namespace engine
