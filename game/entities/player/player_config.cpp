#include "game/entities/player/player_config.h"

#include <typeindex>

#include "engine/core/class_db.h"
#include "engine/core/log.h"

namespace game {

namespace {

// The table's registration (kept once found: registrations live as long as the program); an
// error once when the player's classes were never registered.
const engine::ClassInfo* config_class() {
    static const engine::ClassInfo* info = nullptr;
    static bool reported = false;
    if (!info) info = engine::ClassDB::instance().find(std::type_index(typeid(PlayerConfig)));
    if (!info && !reported) {
        reported = true;
        engine::error("PlayerConfig has no registered fields: register_game_classes() was not called");
    }
    return info;
}

// The field whose name is `prefix` followed by `key`; compared in place, so the move states'
// per-step lookups build no strings.
const engine::PropertyInfo* find(std::string_view prefix, std::string_view key) {
    const engine::ClassInfo* info = config_class();
    if (!info) return nullptr;
    const size_t length = prefix.size() + key.size();
    for (const engine::PropertyInfo& p : info->properties) {
        const std::string_view name = p.name;
        if (name.size() == length && name.starts_with(prefix) && name.substr(prefix.size()) == key) return &p;
    }
    return nullptr;
}

}  // namespace

engine::Variant PlayerConfig::get(std::string_view name) const {
    const engine::PropertyInfo* p = find({}, name);
    return p ? p->get(this) : engine::Variant();
}

bool PlayerConfig::has(std::string_view name) const { return find({}, name) != nullptr; }

std::optional<double> PlayerConfig::get_real(std::string_view prefix, std::string_view key) const {
    const engine::PropertyInfo* p = find(prefix, key);
    if (!p || (p->type != engine::Variant::Type::REAL && p->type != engine::Variant::Type::INT)) return std::nullopt;
    return p->get(this).as_real();
}

}  // namespace game
