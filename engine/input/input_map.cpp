/*
 * Keeps the named actions in a vector in the order they were added, looks them up by linear
 * search, and reads whole maps from JSON. The lookups and edits go through find(), while
 * event_strength() asks each binding of an action how strongly an event drives it. Pointers and
 * references handed out point into the vector, so adding or erasing actions can invalidate them.
 * The limits on actions and bindings apply to from_json(), not to edits made in code.
 */
#include "engine/input/input_map.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/input/text_tokens.h"
#include "engine/io/durable_file.h"

namespace engine {

// Refuses an empty name as well as a taken one. The dead zone is stored as given; only from_json()
// clamps it.
bool InputMap::add_action(std::string_view name, float deadzone) {
    if (name.empty() || has_action(name)) return false;
    actions_.push_back(InputAction{std::string(name), deadzone, {}});
    return true;
}

bool InputMap::erase_action(std::string_view name) {
    return std::erase_if(actions_, [name](const InputAction& a) { return a.name == name; }) > 0;
}

const InputAction* InputMap::find(std::string_view name) const {
    for (const auto& action : actions_) {
        if (action.name == name) return &action;
    }
    return nullptr;
}

InputAction* InputMap::find(std::string_view name) {
    // The const_cast is valid because this overload runs only on a non-const map.
    return const_cast<InputAction*>(static_cast<const InputMap*>(this)->find(name));
}

std::vector<std::string> InputMap::action_names() const {
    std::vector<std::string> names;
    names.reserve(actions_.size());
    for (const auto& action : actions_) names.push_back(action.name);
    return names;
}

// A duplicate is left out but still returns true: the result tells whether the action exists, not
// whether the list grew.
bool InputMap::add_binding(std::string_view action, const InputBinding& binding) {
    InputAction* a = find(action);
    if (!a) return false;
    if (std::find(a->bindings.begin(), a->bindings.end(), binding) == a->bindings.end()) {
        a->bindings.push_back(binding);
    }
    return true;
}

bool InputMap::erase_binding(std::string_view action, const InputBinding& binding) {
    InputAction* a = find(action);
    return a && std::erase(a->bindings, binding) > 0;
}

const std::vector<InputBinding>& InputMap::bindings(std::string_view action) const {
    // Shared by all unknown actions, so the returned reference stays valid without a matching
    // action.
    static const std::vector<InputBinding> none;
    const InputAction* a = find(action);
    return a ? a->bindings : none;
}

// Replaces the whole list as given; duplicates are not filtered as they are in add_binding().
bool InputMap::set_bindings(std::string_view action, std::vector<InputBinding> bindings) {
    InputAction* a = find(action);
    if (!a) return false;
    a->bindings = std::move(bindings);
    return true;
}

std::optional<float> InputMap::event_strength(std::string_view action,
                                              const InputEvent& event) const {
    const InputAction* a = find(action);
    if (!a) return std::nullopt;
    std::optional<float> best;
    for (const auto& binding : a->bindings) {
        auto s = binding.strength(event, a->deadzone);
        // One event can match several bindings, such as a physical and a logical key, and the
        // strongest wins: 0.3 and 0.8 give 0.8. Testing for an empty best first lets a strength of
        // 0 be kept, so a release stays distinct from no match.
        if (s && (!best || *s > *best)) best = s;
    }
    return best;
}

std::optional<InputMap> InputMap::from_json(std::string_view text, std::string_view origin) {
    const std::string where = escape_control(origin);
    // With exceptions turned off, a syntax error yields a discarded value. The tests below run in
    // order because operator[] on a const document requires the key to exist.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("actions") ||
        !doc["actions"].is_array()) {
        warning("input map {}: not a JSON object with an \"actions\" array", where);
        return std::nullopt;
    }
    InputMap map;
    for (const auto& entry : doc["actions"]) {
        // Tested before each entry, so exactly 1024 actions load without a warning and a 1025th
        // entry ends the loop.
        if (map.actions_.size() == MAX_ACTIONS) {
            warning("input map {}: actions past the first {} are skipped", where, MAX_ACTIONS);
            break;
        }
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            warning("input map {}: an action without a name is skipped", where);
            continue;
        }
        const std::string name = entry["name"].get<std::string>();
        float deadzone = DEFAULT_DEADZONE;
        if (entry.contains("deadzone") && entry["deadzone"].is_number()) {
            // A dead zone of 1.7 becomes 1; one that is not a number leaves the default 0.5.
            deadzone = std::clamp(entry["deadzone"].get<float>(), 0.0f, 1.0f);
        }
        if (!map.add_action(name, deadzone)) {
            warning("input map {}: action '{}' is defined twice; the second is skipped", where,
                    escape_control(name));
            // Moving on is required here: actions_.back() below is this entry's action only after
            // a successful add.
            continue;
        }
        if (!entry.contains("bindings")) continue;
        for (const auto& item : entry["bindings"]) {
            // Counts the bindings kept, so unknown and repeated ones do not use up the limit.
            if (map.actions_.back().bindings.size() == MAX_BINDINGS) {
                warning("input map {}: action '{}': bindings past the first {} are skipped", where,
                        escape_control(name), MAX_BINDINGS);
                break;
            }
            auto binding = item.is_string() ? InputBinding::from_text(item.get<std::string>())
                                            : std::nullopt;
            if (!binding) {
                warning("input map {}: action '{}': unknown binding {} skipped", where,
                        escape_control(name), escape_control(item.dump()));
                continue;
            }
            map.add_binding(name, *binding);
        }
    }
    return map;
}

std::optional<InputMap> InputMap::load_json_file(const std::string& path) {
    auto text = DurableFile::read_definition(path, MAX_FILE_BYTES, "input map");
    if (!text) return std::nullopt;
    return from_json(*text, path);
}

}  // namespace engine
