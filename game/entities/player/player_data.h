#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/math/vec2.h"
#include "game/global/global.h"

namespace game {

// The player record: where the hero is, his health, energy, coins, weapon, run time, owned
// weapons and upgrade progress. One record is live at a time (held by Global) and the save
// file stores it whole, as the record of its fields exported through ClassDB (class
// "PlayerData", registered with the player's classes; the field names are the save file's keys).
class PlayerData {
public:
    // Class name of the stored record.
    static constexpr const char* RECORD_CLASS = "PlayerData";
    // Levels::Level1 of the level loader; the level enum's integers are part of the save format.
    static constexpr int DEFAULT_SCENE = 2;
    static constexpr const char* DEFAULT_PLAYER_SCENE = "entities/player/player";
    static constexpr int UPGRADE_PARTS = 3;

    // A record with every default (fresh maps, shared with no other record).
    PlayerData();

    // A Levels value: the regular level or finale scene entered last.
    int current_scene = DEFAULT_SCENE;
    // Respawn point inside current_scene; (0, 0) means none.
    engine::Vec2 current_scene_start_position;
    int max_health = 20;
    int current_health = 20;
    int max_energy = 100;
    int current_energy = 100;
    int max_coins = 99;
    int current_coins = 0;
    Global::WeaponType current_weapon = Global::WeaponType::LASER;
    double run_time_sec = 0.0;
    // Scene path the levels instantiate as the hero.
    std::string player_scene = DEFAULT_PLAYER_SCENE;
    // Never assigned; stored as an empty value.
    engine::Variant current_camera;
    // Weapon type -> owned.
    std::map<int, bool> weapons;
    // Upgrade type -> {"done", "count", "max_count", "parts"}; "parts" maps pickup kinds to
    // collected, or is a plain false for the laser.
    std::map<int, engine::Dictionary> upgrades;

    // Adds the weapon and upgrade entries a record from an older save lacks; existing entries
    // (and keys missing inside them) are left as they are.
    void ensure_defaults();

    // The record as stored: every exported field under its name, enumerations as integers.
    engine::Record to_record() const;
    // A default record with every stored field of the right type taken by its name; unknown
    // names and unusable values are skipped with a warning, and a weapon out of range keeps the
    // default. Call ensure_defaults() afterwards for maps from older saves.
    static std::shared_ptr<PlayerData> from_record(const engine::Record& record);
};

}  // namespace game
