#include "game/entities/player/player_data.h"

#include <utility>

#include "engine/core/class_db.h"
#include "engine/core/log.h"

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
    engine::Record record = engine::ClassDB::instance().to_record(*this);
    if (record.class_name.empty()) engine::error("PlayerData has no registered fields: register_game_classes() was not called");
    return record;
}

std::shared_ptr<PlayerData> PlayerData::from_record(const engine::Record& record) {
    auto data = std::make_shared<PlayerData>();
    // Field by field, whatever class name an older save gave the record.
    engine::ClassDB& db = engine::ClassDB::instance();
    for (const auto& field : record.fields) db.set(*data, field.key.as_string(), field.value);
    return data;
}

}  // namespace game
