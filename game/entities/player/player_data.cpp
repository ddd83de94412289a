#include "game/entities/player/player_data.h"

#include <utility>

namespace game {

namespace {

// Pickup kind of the bomb's first part; each upgrade after the laser has its three parts in
// upgrade order from there (the pickup enum's integers are part of the save format).
constexpr int FIRST_UPGRADE_PART = 4;

engine::Dictionary default_upgrade(int upgrade) {
    if (upgrade == static_cast<int>(Global::UpgradeType::LASER)) {
        return {{"done", true}, {"count", PlayerData::UPGRADE_PARTS}, {"max_count", PlayerData::UPGRADE_PARTS}, {"parts", false}};
    }
    engine::Dictionary parts;
    const int first = FIRST_UPGRADE_PART + (upgrade - 1) * PlayerData::UPGRADE_PARTS;
    for (int i = 0; i < PlayerData::UPGRADE_PARTS; ++i) parts.set(first + i, false);
    return {{"done", false}, {"count", 0}, {"max_count", PlayerData::UPGRADE_PARTS}, {"parts", std::move(parts)}};
}

// Reads a stored field into `out` when it is there and of a usable type.
void read_int(const engine::Dictionary& fields, const char* name, int& out) {
    const engine::Variant* v = fields.find(name);
    if (v && v->is_number()) out = static_cast<int>(v->as_int());
}

}  // namespace

PlayerData::PlayerData() {
    for (int w = 0; w < Global::WEAPON_TYPE_COUNT; ++w) weapons[w] = w == static_cast<int>(Global::WeaponType::LASER);
    for (int u = 0; u < Global::UPGRADE_TYPE_COUNT; ++u) upgrades[u] = default_upgrade(u);
}

void PlayerData::ensure_defaults() {
    const PlayerData fresh;
    for (const auto& [weapon, owned] : fresh.weapons) weapons.try_emplace(weapon, owned);
    for (const auto& [upgrade, entry] : fresh.upgrades) upgrades.try_emplace(upgrade, entry);
}

engine::Record PlayerData::to_record() const {
    engine::Dictionary weapon_map;
    for (const auto& [weapon, owned] : weapons) weapon_map.set(weapon, owned);
    engine::Dictionary upgrade_map;
    for (const auto& [upgrade, entry] : upgrades) upgrade_map.set(upgrade, entry);
    return {RECORD_CLASS,
            {{"current_scene", current_scene},
             {"current_scene_start_position", current_scene_start_position},
             {"max_health", max_health},
             {"current_health", current_health},
             {"max_energy", max_energy},
             {"current_energy", current_energy},
             {"max_coins", max_coins},
             {"current_coins", current_coins},
             {"current_weapon", static_cast<int>(current_weapon)},
             {"run_time_sec", run_time_sec},
             {"player_scene", player_scene},
             {"current_camera", current_camera},
             {"weapons", std::move(weapon_map)},
             {"upgrades", std::move(upgrade_map)}}};
}

std::shared_ptr<PlayerData> PlayerData::from_record(const engine::Record& record) {
    auto data = std::make_shared<PlayerData>();
    const engine::Dictionary& fields = record.fields;
    read_int(fields, "current_scene", data->current_scene);
    if (const auto* v = fields.find("current_scene_start_position"); v && v->is(engine::Variant::Type::VEC2)) {
        data->current_scene_start_position = v->as_vec2();
    }
    read_int(fields, "max_health", data->max_health);
    read_int(fields, "current_health", data->current_health);
    read_int(fields, "max_energy", data->max_energy);
    read_int(fields, "current_energy", data->current_energy);
    read_int(fields, "max_coins", data->max_coins);
    read_int(fields, "current_coins", data->current_coins);
    int weapon = static_cast<int>(data->current_weapon);
    read_int(fields, "current_weapon", weapon);
    if (weapon >= 0 && weapon < Global::WEAPON_TYPE_COUNT) data->current_weapon = static_cast<Global::WeaponType>(weapon);
    if (const auto* v = fields.find("run_time_sec"); v && v->is_number()) data->run_time_sec = v->as_real();
    if (const auto* v = fields.find("player_scene"); v && v->is(engine::Variant::Type::STRING)) {
        data->player_scene = v->as_string();
    }
    if (const auto* v = fields.find("weapons")) {
        if (const auto* stored = v->get_if<engine::Dictionary>()) {
            data->weapons.clear();
            for (const auto& entry : *stored) {
                if (entry.key.is(engine::Variant::Type::INT)) data->weapons[static_cast<int>(entry.key.as_int())] = entry.value.truthy();
            }
        }
    }
    if (const auto* v = fields.find("upgrades")) {
        if (const auto* stored = v->get_if<engine::Dictionary>()) {
            data->upgrades.clear();
            for (const auto& entry : *stored) {
                const auto* upgrade = entry.value.get_if<engine::Dictionary>();
                if (entry.key.is(engine::Variant::Type::INT) && upgrade) {
                    data->upgrades[static_cast<int>(entry.key.as_int())] = *upgrade;
                }
            }
        }
    }
    return data;
}

}  // namespace game
