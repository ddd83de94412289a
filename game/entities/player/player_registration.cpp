/*
 * Makes the player's classes known by name: the hero node, the tuning table and the player record
 * go into ClassDB, and the hero scene gets a factory in the scene registry. It has to run before
 * `PlayerData::to_record`, which logs an error when the record has no registered fields.
 */
#include "engine/core/class_db.h"
#include "engine/physics/character_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_config.h"
#include "game/entities/player/player_data.h"
#include "game/game_classes.h"

namespace game {

void register_player_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // `show_debug_ui` goes through a getter and a setter, while the other properties are plain
    // member pointers.
    db.register_class<Player, engine::CharacterBody2D>("Player")
        .property("water_bubble", &Player::water_bubble)
        .property("is_take_damage", &Player::is_take_damage)
        .property("is_debug_bomb_available", &Player::is_debug_bomb_available)
        .property("is_debug_missile_available", &Player::is_debug_missile_available)
        .property("is_debug_energygun_available", &Player::is_debug_energygun_available)
        .property("is_debug_watercannon_available", &Player::is_debug_watercannon_available)
        .property("is_debug_fly_available", &Player::is_debug_fly_available)
        .property("is_debug_sprint_available", &Player::is_debug_sprint_available)
        .property("is_debug_steel_wheel_available", &Player::is_debug_steel_wheel_available)
        .property<bool>("show_debug_ui", &Player::show_debug_ui, &Player::set_show_debug_ui);
    // The hero scene ships with its debug overlay off: a developer switches `show_debug_ui` on
    // here to see the position, projectile and tempo readout (debug builds only).
    scenes.register_scene(Player::SCENE_PATH, [] {
        // The pointer is built as `Player` so that the setter can be called, then converted
        // explicitly, because the lambda's return type is deduced from this return statement.
        auto hero = std::make_unique<Player>();
        hero->set_show_debug_ui(false);
        return std::unique_ptr<engine::Node>(std::move(hero));
    });

    // The tuning table: the move states look fields up by these names.
    auto config = db.register_class<PlayerConfig>("PlayerConfig");
    // The visitor takes `auto` because the member pointers differ in type (double, int and Vec2).
    // A field left out of `for_each_field` is neither registered here nor found by the lookups of
    // the table.
    PlayerConfig::for_each_field([&config](const char* name, auto member) { config.property(name, member); });

    // The player record: these names are the save file's keys, in the stored order.
    using Weapon = Global::WeaponType;
    // Renaming a key cuts off the values already saved under the old one:
    // `PlayerData::from_record` sets fields by name, so the renamed field would keep its default.
    db.register_class<PlayerData>(PlayerData::RECORD_CLASS)
        .property("current_scene", &PlayerData::current_scene)
        .property("current_scene_start_position", &PlayerData::current_scene_start_position)
        .property("max_health", &PlayerData::max_health)
        .property("current_health", &PlayerData::current_health)
        .property("max_energy", &PlayerData::max_energy)
        .property("current_energy", &PlayerData::current_energy)
        .property("max_coins", &PlayerData::max_coins)
        .property("current_coins", &PlayerData::current_coins)
        .checked_property<Weapon>(
            "current_weapon", [](const PlayerData& d) { return d.current_weapon; },
            [](PlayerData& d, const Weapon& weapon) {
                // A save may hold any integer, so the range is tested before the value is taken.
                // Both -1 and `WEAPON_TYPE_COUNT` itself are refused, and the record then keeps
                // the weapon it had. Whether the weapon is owned is not tested here;
                // `PlayerWeaponController` does that when it reads the record.
                const int index = static_cast<int>(weapon);
                if (index < 0 || index >= Global::WEAPON_TYPE_COUNT) return false;
                d.current_weapon = weapon;
                return true;
            })
        .property("run_time_sec", &PlayerData::run_time_sec)
        .property("player_scene", &PlayerData::player_scene)
        .property("current_camera", &PlayerData::current_camera)
        .property("weapons", &PlayerData::weapons)
        .property("upgrades", &PlayerData::upgrades);
}

}  // namespace game
