/*
 * Follows which device the player is using and edits the bindings in the input map. Each event
 * that Input delivers comes in through a signal connection and may switch the current device,
 * which is announced only when it really changes. Binding changes are written straight into the
 * map owned by Input, while a separate copy of the defaults stays untouched for resets. Signals go
 * out after the state has changed, so listeners read the new values.
 */
#include "engine/input/input_device_service.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/text_tokens.h"

namespace engine {

InputDeviceService::InputDeviceService(Input& input) : input_(input) {
    event_connection_ =
        input_.event_delivered.connect([this](const InputEvent& event) { on_event(event); });
}

InputDeviceService::~InputDeviceService() {
    // The connected lambda holds this pointer and must not outlive the service. Input in turn has
    // to outlive the service, since it is used here.
    input_.event_delivered.disconnect(event_connection_);
}

void InputDeviceService::on_event(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::KEY:
        case InputEventType::MOUSE_BUTTON:
            // Releases and key repeats do not count: a key still held down would otherwise keep
            // taking the device back from the gamepad. The index -1 goes with keyboard and mouse.
            if (event.pressed && !event.echo) switch_to(false, -1);
            break;
        case InputEventType::MOUSE_MOTION:
            if (!is_gamepad_) break;
            // Travel adds up over events, so a slow movement switches too: with a threshold of 10,
            // three motions of length 4 reach 12 and the third one switches.
            mouse_travel_ += event.relative.length();
            if (mouse_travel_ >= mouse_motion_threshold_) switch_to(false, -1);
            break;
        case InputEventType::JOY_BUTTON:
            if (event.pressed) switch_to(true, event.device);
            break;
        case InputEventType::JOY_AXIS:
            // The absolute value lets both directions count, and the threshold keeps the small
            // readings of a resting stick from switching.
            if (std::fabs(event.axis_value) >= axis_threshold_) switch_to(true, event.device);
            break;
        default:
            break;
    }
}

void InputDeviceService::switch_to(bool gamepad, int index) {
    // A different gamepad index counts as a change even when a gamepad was already in use.
    if (gamepad == is_gamepad_ && index == device_index_) return;
    is_gamepad_ = gamepad;
    device_index_ = index;
    mouse_travel_ = 0.0f;
    device_changed.emit(gamepad, index);
}

bool InputDeviceService::load_default_map(const std::string& path) {
    // When loading fails, both the defaults and the bindings in use stay as they were.
    auto map = InputMap::load_json_file(path);
    if (!map) return false;
    default_map_ = std::move(*map);
    // This overwrites the live map, so saved bindings must be restored after loading the defaults,
    // not before.
    reset_to_defaults();
    return true;
}

void InputDeviceService::reset_to_defaults() {
    input_.input_map() = default_map_;
    bindings_reloaded.emit();
}

// The order of the map is kept, so a position in the result is the index that replace_binding()
// expects for the same side.
std::vector<InputBinding> InputDeviceService::bindings(std::string_view action,
                                                       BindingSide side) const {
    std::vector<InputBinding> result;
    for (const auto& binding : input_.input_map().bindings(action)) {
        if (binding.side() == side) result.push_back(binding);
    }
    return result;
}

bool InputDeviceService::replace_binding(std::string_view action, BindingSide side, size_t index,
                                         const InputBinding& binding) {
    InputAction* a = input_.input_map().find(action);
    if (!a) {
        warning("input bindings: no action '{}' to rebind", escape_control(action));
        return false;
    }
    if (binding.side() != side) {
        warning("input bindings: {} does not belong to the {} side of '{}'", binding.to_text(),
                side == BindingSide::KEYBOARD ? "keyboard" : "gamepad", action);
        return false;
    }
    // The index counts only bindings of the given side. With "pkey:Space, joy:a, pkey:W", keyboard
    // index 1 skips the gamepad button and replaces pkey:W; keyboard index 2 finds nothing and the
    // new binding is appended.
    size_t seen = 0;
    bool replaced = false;
    for (auto& existing : a->bindings) {
        if (existing.side() != side) continue;
        if (seen++ == index) {
            existing = binding;
            replaced = true;
            break;
        }
    }
    if (!replaced) a->bindings.push_back(binding);
    const std::string name(action);
    (side == BindingSide::KEYBOARD ? keyboard_binding_changed : gamepad_binding_changed)
        .emit(name, binding);
    return true;
}

// Writes one line per action, such as "jump = pkey:Space, joy:a". An action without bindings still
// gets its line, so that restore() can tell "unbound" from "not mentioned".
std::string InputDeviceService::serialize() const {
    std::string text;
    for (const auto& action : input_.input_map().actions()) {
        text += action.name;
        text += " =";
        for (size_t i = 0; i < action.bindings.size(); ++i) {
            text += i == 0 ? " " : ", ";
            text += action.bindings[i].to_text();
        }
        text += '\n';
    }
    return text;
}

// Returns how many actions had their list replaced. Actions the text does not mention keep their
// bindings, and a bad line or item is skipped without stopping the rest.
size_t InputDeviceService::restore(std::string_view text) {
    size_t restored = 0;
    // Editors on some systems start a UTF-8 file with a byte order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto lines = split_lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t line_number = i + 1;
        const std::string_view line = trim(lines[i]);
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        // A line without '=' and a line with nothing before it both end up with an empty name and
        // share one warning.
        const std::string_view name = eq == std::string_view::npos ? "" : trim(line.substr(0, eq));
        if (name.empty()) {
            warning("input bindings: line {} is not 'action = bindings'; skipped", line_number);
            continue;
        }
        InputAction* action = input_.input_map().find(name);
        if (!action) {
            warning("input bindings: unknown action '{}' skipped", escape_control(name));
            continue;
        }
        std::vector<InputBinding> list;
        const std::string_view rest = trim(line.substr(eq + 1));
        if (!rest.empty()) {
            // Splitting at commas works because key names spell punctuation out, as in "Comma".
            for (std::string_view item : split_trimmed(rest, ',')) {
                auto binding = InputBinding::from_text(item);
                if (!binding) {
                    warning("input bindings: '{}': malformed binding '{}' skipped", escape_control(name),
                            escape_control(item));
                    continue;
                }
                // Repeated bindings are dropped after parsing, so "pkey:Space, pkey:space" leaves
                // one entry.
                if (std::find(list.begin(), list.end(), *binding) == list.end()) {
                    list.push_back(*binding);
                }
            }
        }
        if (!rest.empty() && list.empty()) {
            // Nothing usable was stored: the action keeps what it has rather than losing
            // every binding (a player could not fire or jump any more).
            warning("input bindings: '{}' has no usable binding; it keeps its bindings", escape_control(name));
            continue;
        }
        // An empty right side arrives here with an empty list, which clears the action and counts
        // as restored.
        action->bindings = std::move(list);
        ++restored;
    }
    // Sent once for the whole text, even when no action was restored.
    bindings_reloaded.emit();
    return restored;
}

// Only key bindings get a label; mouse and gamepad bindings give an empty string.
std::string InputDeviceService::key_label(const InputBinding& binding) const {
    if (binding.kind == BindingKind::KEY) return std::string(key_name(binding.key));
    if (binding.kind != BindingKind::PHYSICAL_KEY) return {};
    const Key shown = layout_ ? layout_(binding.key) : Key::UNKNOWN;
    // Without a layout function, or when it has no answer, the label falls back to the name of the
    // position. If the layout gives A for the position Q, the label is "A".
    return std::string(key_name(shown != Key::UNKNOWN ? shown : binding.key));
}

}  // namespace engine
