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
        auto hero = std::make_unique<Player>();
        hero->set_show_debug_ui(false);
        return std::unique_ptr<engine::Node>(std::move(hero));
    });

    // The tuning table: the move states look fields up by these names.
    db.register_class<PlayerConfig>("PlayerConfig")
        .property("gravity", &PlayerConfig::gravity)
        .property("tolvin_water_gravity", &PlayerConfig::tolvin_water_gravity)
        .property("tolvin_water_max_gravity", &PlayerConfig::tolvin_water_max_gravity)
        .property("tolvin_water_pop", &PlayerConfig::tolvin_water_pop)
        .property("tolvin_water_max_pop", &PlayerConfig::tolvin_water_max_pop)
        .property("tolvin_water_dive", &PlayerConfig::tolvin_water_dive)
        .property("tolvin_water_max_dive", &PlayerConfig::tolvin_water_max_dive)
        .property("mekk_water_gravity", &PlayerConfig::mekk_water_gravity)
        .property("water_bubble_spawn_time", &PlayerConfig::water_bubble_spawn_time)
        .property("death_knockback_force", &PlayerConfig::death_knockback_force)
        .property("death_knockback_up_weight", &PlayerConfig::death_knockback_up_weight)
        .property("tolvin_movement_speed", &PlayerConfig::tolvin_movement_speed)
        .property("tolvin_movement_acceleration", &PlayerConfig::tolvin_movement_acceleration)
        .property("tolvin_movement_deceleration", &PlayerConfig::tolvin_movement_deceleration)
        .property("tolvin_water_movement_speed", &PlayerConfig::tolvin_water_movement_speed)
        .property("tolvin_water_swiming_speed", &PlayerConfig::tolvin_water_swiming_speed)
        .property("tolvin_climb_speed", &PlayerConfig::tolvin_climb_speed)
        .property("tolvin_crouch_speed", &PlayerConfig::tolvin_crouch_speed)
        .property("tolvin_crouch_acceleration", &PlayerConfig::tolvin_crouch_acceleration)
        .property("tolvin_crouch_decceleration", &PlayerConfig::tolvin_crouch_decceleration)
        .property("tolvin_water_crouch_speed", &PlayerConfig::tolvin_water_crouch_speed)
        .property("tolvin_jump_force", &PlayerConfig::tolvin_jump_force)
        .property("tolvin_jump_release_force", &PlayerConfig::tolvin_jump_release_force)
        .property("tolvin_coyote_time", &PlayerConfig::tolvin_coyote_time)
        .property("tolvin_jump_buffer_time", &PlayerConfig::tolvin_jump_buffer_time)
        .property("mekk_movement_speed", &PlayerConfig::mekk_movement_speed)
        .property("mekk_movement_acceleration", &PlayerConfig::mekk_movement_acceleration)
        .property("mekk_movement_deceleration", &PlayerConfig::mekk_movement_deceleration)
        .property("mekk_water_movement_speed", &PlayerConfig::mekk_water_movement_speed)
        .property("mekk_crouch_collider_size", &PlayerConfig::mekk_crouch_collider_size)
        .property("mekk_crouch_collider_position", &PlayerConfig::mekk_crouch_collider_position)
        .property("mekk_crouch_steel_collider_size", &PlayerConfig::mekk_crouch_steel_collider_size)
        .property("mekk_crouch_steel_collider_position", &PlayerConfig::mekk_crouch_steel_collider_position)
        .property("mekk_crouch_hurtbox_position", &PlayerConfig::mekk_crouch_hurtbox_position)
        .property("mekk_crouch_hurtbox_scale", &PlayerConfig::mekk_crouch_hurtbox_scale)
        .property("mekk_crouch_steel_hurtbox_position", &PlayerConfig::mekk_crouch_steel_hurtbox_position)
        .property("mekk_crouch_steel_hurtbox_scale", &PlayerConfig::mekk_crouch_steel_hurtbox_scale)
        .property("mekk_jump_force", &PlayerConfig::mekk_jump_force)
        .property("mekk_jump_release_force", &PlayerConfig::mekk_jump_release_force)
        .property("mekk_coyote_time", &PlayerConfig::mekk_coyote_time)
        .property("mekk_jump_buffer_time", &PlayerConfig::mekk_jump_buffer_time)
        .property("mekk_air_movement_speed", &PlayerConfig::mekk_air_movement_speed)
        .property("mekk_air_movement_acceleration", &PlayerConfig::mekk_air_movement_acceleration)
        .property("mekk_air_movement_deceleration", &PlayerConfig::mekk_air_movement_deceleration)
        .property("mekk_air_rise_speed", &PlayerConfig::mekk_air_rise_speed)
        .property("mekk_air_glide_speed", &PlayerConfig::mekk_air_glide_speed)
        .property("mekk_air_energy_loss", &PlayerConfig::mekk_air_energy_loss)
        .property("mekk_fly_cooldown", &PlayerConfig::mekk_fly_cooldown)
        .property("mekk_sprint_movement_speed", &PlayerConfig::mekk_sprint_movement_speed)
        .property("mekk_sprint_movement_acceleration", &PlayerConfig::mekk_sprint_movement_acceleration)
        .property("mekk_sprint_movement_deceleration", &PlayerConfig::mekk_sprint_movement_deceleration)
        .property("mekk_sprint_energy_loss", &PlayerConfig::mekk_sprint_energy_loss)
        .property("mekk_double_tap_time", &PlayerConfig::mekk_double_tap_time)
        .property("mekk_sprint_buffer_time", &PlayerConfig::mekk_sprint_buffer_time)
        .property("mekk_max_energy", &PlayerConfig::mekk_max_energy)
        .property("mekk_energy_cooldown", &PlayerConfig::mekk_energy_cooldown)
        .property("mekk_energy_restore_per_second", &PlayerConfig::mekk_energy_restore_per_second);

    // The player record: these names are the save file's keys, in the stored order.
    using Weapon = Global::WeaponType;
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
