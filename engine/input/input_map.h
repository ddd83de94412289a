#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_binding.h"

namespace engine {

class InputEvent;

// A named action and the inputs bound to it, in order.
struct InputAction {
    std::string name;
    // Axis travel (0..1) below which an axis binding does not count as pressed.
    float deadzone = 0.5f;
    std::vector<InputBinding> bindings;
    bool operator==(const InputAction&) const = default;
};

// The named actions of the game and their bindings, in the order they were added.
class InputMap {
public:
    static constexpr float DEFAULT_DEADZONE = 0.5f;
    // A map read from a file keeps at most this many actions, and this many bindings an action;
    // the rest are skipped with a warning (a game has a few dozen of each).
    static constexpr size_t MAX_ACTIONS = 1024;
    static constexpr size_t MAX_BINDINGS = 64;
    // Input map files larger than this are not read (bytes).
    static constexpr size_t MAX_FILE_BYTES = 1u << 20;

    // Adds an action without bindings; false (no change) when it exists.
    bool add_action(std::string_view name, float deadzone = DEFAULT_DEADZONE);
    bool erase_action(std::string_view name);
    bool has_action(std::string_view name) const { return find(name) != nullptr; }
    const InputAction* find(std::string_view name) const;
    InputAction* find(std::string_view name);
    const std::vector<InputAction>& actions() const { return actions_; }
    std::vector<std::string> action_names() const;
    void clear() { actions_.clear(); }

    // Appends a binding unless the action already has it; false for an unknown action.
    bool add_binding(std::string_view action, const InputBinding& binding);
    // Removes every equal binding; false when there was none.
    bool erase_binding(std::string_view action, const InputBinding& binding);
    // The bindings of an action (empty for an unknown action).
    const std::vector<InputBinding>& bindings(std::string_view action) const;
    bool set_bindings(std::string_view action, std::vector<InputBinding> bindings);

    // The strength the event gives `action` (0 for a release or an axis inside the dead zone),
    // or null when no binding of the action is of the event's input.
    std::optional<float> event_strength(std::string_view action, const InputEvent& event) const;

    // Reads a map from JSON: {"actions": [{"name": "jump", "deadzone": 0.5, "bindings":
    // ["pkey:Space", "joy:a"]}, ...]}. Unknown bindings are skipped with a warning naming
    // `origin`; null when the text is not such a document.
    static std::optional<InputMap> from_json(std::string_view text, std::string_view origin);
    static std::optional<InputMap> load_json_file(const std::string& path);

    bool operator==(const InputMap&) const = default;

private:
    std::vector<InputAction> actions_;
};

}  // namespace engine
