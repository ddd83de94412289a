/*
 * Answers lookups in the tuning table by walking the list in `for_each_field` and comparing names
 * one after another. `get` and `has` take a whole field name, while `find_number` takes it in two
 * parts and returns a member pointer, which `get_real` then reads on its own table.
 */
#include "game/entities/player/player_config.h"

#include <type_traits>

namespace game {

namespace {

// Whether `name` is `prefix` followed by `key`, compared in place (no string is built).
bool is_named(std::string_view name, std::string_view prefix, std::string_view key) {
    // "tolvin_" (7) and "jump_force" (10) can only match a name of 17 characters.
    return name.size() == prefix.size() + key.size() && name.starts_with(prefix) && name.substr(prefix.size()) == key;
}

}  // namespace

engine::Variant PlayerConfig::get(std::string_view name) const {
    engine::Variant value;
    for_each_field([&](std::string_view field, auto member) {
        if (field != name) return;
        using Member = std::remove_reference_t<decltype(this->*member)>;
        if constexpr (std::is_same_v<Member, int>) {
            // Integers are widened to 64 bits for the variant; reals and vectors go in unchanged.
            value = static_cast<int64_t>(this->*member);
        } else {
            value = this->*member;
        }
    });
    return value;
}

bool PlayerConfig::has(std::string_view name) const {
    bool found = false;
    for_each_field([&](std::string_view field, auto) { found = found || field == name; });
    return found;
}

PlayerConfig::NumberField PlayerConfig::find_number(std::string_view prefix, std::string_view key) {
    NumberField found;
    for_each_field([&](std::string_view field, auto member) {
        // The walk cannot be broken off, so once a field is found the remaining visits return at
        // once.
        if (found || !is_named(field, prefix, key)) return;
        using Pointer = decltype(member);
        // A vector field fits neither branch, so its name gives the same empty result as an
        // unknown one.
        if constexpr (std::is_same_v<Pointer, double PlayerConfig::*>) {
            found.real = member;
        } else if constexpr (std::is_same_v<Pointer, int PlayerConfig::*>) {
            found.integer = member;
        }
    });
    return found;
}

std::optional<double> PlayerConfig::get_real(std::string_view prefix, std::string_view key) const {
    const NumberField field = find_number(prefix, key);
    if (!field) return std::nullopt;
    return field.read(*this);
}

}  // namespace game
