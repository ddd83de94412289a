#include "game/entities/player/player_config.h"

#include <array>
#include <variant>

namespace game {

namespace {

using Field = std::variant<double PlayerConfig::*, int PlayerConfig::*, engine::Vec2 PlayerConfig::*>;

struct Entry {
    std::string_view name;
    Field field;
};

#define MEKKANAUT_FIELD(name) Entry{#name, &PlayerConfig::name}
const std::array FIELDS = {
    MEKKANAUT_FIELD(gravity),
    MEKKANAUT_FIELD(tolvin_water_gravity),
    MEKKANAUT_FIELD(tolvin_water_max_gravity),
    MEKKANAUT_FIELD(tolvin_water_pop),
    MEKKANAUT_FIELD(tolvin_water_max_pop),
    MEKKANAUT_FIELD(tolvin_water_dive),
    MEKKANAUT_FIELD(tolvin_water_max_dive),
    MEKKANAUT_FIELD(mekk_water_gravity),
    MEKKANAUT_FIELD(water_bubble_spawn_time),
    MEKKANAUT_FIELD(death_knockback_force),
    MEKKANAUT_FIELD(death_knockback_up_weight),
    MEKKANAUT_FIELD(tolvin_movement_speed),
    MEKKANAUT_FIELD(tolvin_movement_acceleration),
    MEKKANAUT_FIELD(tolvin_movement_deceleration),
    MEKKANAUT_FIELD(tolvin_water_movement_speed),
    MEKKANAUT_FIELD(tolvin_water_swiming_speed),
    MEKKANAUT_FIELD(tolvin_climb_speed),
    MEKKANAUT_FIELD(tolvin_crouch_speed),
    MEKKANAUT_FIELD(tolvin_crouch_acceleration),
    MEKKANAUT_FIELD(tolvin_crouch_decceleration),
    MEKKANAUT_FIELD(tolvin_water_crouch_speed),
    MEKKANAUT_FIELD(tolvin_jump_force),
    MEKKANAUT_FIELD(tolvin_jump_release_force),
    MEKKANAUT_FIELD(tolvin_coyote_time),
    MEKKANAUT_FIELD(tolvin_jump_buffer_time),
    MEKKANAUT_FIELD(mekk_movement_speed),
    MEKKANAUT_FIELD(mekk_movement_acceleration),
    MEKKANAUT_FIELD(mekk_movement_deceleration),
    MEKKANAUT_FIELD(mekk_water_movement_speed),
    MEKKANAUT_FIELD(mekk_crouch_collider_size),
    MEKKANAUT_FIELD(mekk_crouch_collider_position),
    MEKKANAUT_FIELD(mekk_crouch_steel_collider_size),
    MEKKANAUT_FIELD(mekk_crouch_steel_collider_position),
    MEKKANAUT_FIELD(mekk_crouch_hurtbox_position),
    MEKKANAUT_FIELD(mekk_crouch_hurtbox_scale),
    MEKKANAUT_FIELD(mekk_crouch_steel_hurtbox_position),
    MEKKANAUT_FIELD(mekk_crouch_steel_hurtbox_scale),
    MEKKANAUT_FIELD(mekk_jump_force),
    MEKKANAUT_FIELD(mekk_jump_release_force),
    MEKKANAUT_FIELD(mekk_coyote_time),
    MEKKANAUT_FIELD(mekk_jump_buffer_time),
    MEKKANAUT_FIELD(mekk_air_movement_speed),
    MEKKANAUT_FIELD(mekk_air_movement_acceleration),
    MEKKANAUT_FIELD(mekk_air_movement_deceleration),
    MEKKANAUT_FIELD(mekk_air_rise_speed),
    MEKKANAUT_FIELD(mekk_air_glide_speed),
    MEKKANAUT_FIELD(mekk_air_energy_loss),
    MEKKANAUT_FIELD(mekk_fly_cooldown),
    MEKKANAUT_FIELD(mekk_sprint_movement_speed),
    MEKKANAUT_FIELD(mekk_sprint_movement_acceleration),
    MEKKANAUT_FIELD(mekk_sprint_movement_deceleration),
    MEKKANAUT_FIELD(mekk_sprint_energy_loss),
    MEKKANAUT_FIELD(mekk_double_tap_time),
    MEKKANAUT_FIELD(mekk_sprint_buffer_time),
    MEKKANAUT_FIELD(mekk_max_energy),
    MEKKANAUT_FIELD(mekk_energy_cooldown),
    MEKKANAUT_FIELD(mekk_energy_restore_per_second),
};
#undef MEKKANAUT_FIELD

// The entry whose name is `prefix` followed by `key`; compared in place, so the move states'
// per-step lookups build no strings.
const Entry* find(std::string_view prefix, std::string_view key) {
    const size_t length = prefix.size() + key.size();
    for (const Entry& entry : FIELDS) {
        if (entry.name.size() == length && entry.name.starts_with(prefix) && entry.name.substr(prefix.size()) == key) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

engine::Variant PlayerConfig::get(std::string_view name) const {
    const Entry* entry = find({}, name);
    if (!entry) return {};
    return std::visit([this](auto member) { return engine::Variant(this->*member); }, entry->field);
}

bool PlayerConfig::has(std::string_view name) const { return find({}, name) != nullptr; }

std::optional<double> PlayerConfig::get_real(std::string_view prefix, std::string_view key) const {
    const Entry* entry = find(prefix, key);
    if (!entry) return std::nullopt;
    if (const auto* real = std::get_if<double PlayerConfig::*>(&entry->field)) return this->**real;
    if (const auto* integer = std::get_if<int PlayerConfig::*>(&entry->field)) return this->**integer;
    return std::nullopt;
}

}  // namespace game
