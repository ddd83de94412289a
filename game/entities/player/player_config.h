#pragma once

#include <optional>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/math/vec2.h"

namespace game {

// The hero's tuning table: gravities, speeds, accelerations, jump, sprint and energy values
// and crouch shapes of both forms. Move states find their values by field name with the form
// prefix ("tolvin_" or "mekk_"), so the field names are part of the contract with them. The
// names are listed once, in `for_each_field`, which both the ClassDB registration (class
// "PlayerConfig") and the lookups below walk.
class PlayerConfig {
public:
    // A number field found by name: reading it is a member access, so a value set on a table
    // after the lookup (a scene's override) is read as it stands. Empty when nothing was found.
    struct NumberField {
        double PlayerConfig::*real = nullptr;
        int PlayerConfig::*integer = nullptr;

        explicit operator bool() const { return real || integer; }
        double read(const PlayerConfig& config) const {
            return real ? config.*real : integer ? static_cast<double>(config.*integer) : 0.0;
        }
    };

    // Gravities.
    double gravity = 300;
    double tolvin_water_gravity = 50;
    double tolvin_water_max_gravity = 50;
    double tolvin_water_pop = 50;
    double tolvin_water_max_pop = 50;
    double tolvin_water_dive = 50;
    double tolvin_water_max_dive = 50;
    double mekk_water_gravity = 300;
    // Water.
    double water_bubble_spawn_time = 4;
    // Damage.
    double death_knockback_force = 600;
    double death_knockback_up_weight = 0.35;
    // Tolvin, movement.
    double tolvin_movement_speed = 50;
    double tolvin_movement_acceleration = 300;
    double tolvin_movement_deceleration = 700;
    double tolvin_water_movement_speed = 25;
    double tolvin_water_swiming_speed = 25;
    double tolvin_climb_speed = 80;
    // Tolvin, crouch.
    double tolvin_crouch_speed = 50;
    double tolvin_crouch_acceleration = 300;
    double tolvin_crouch_decceleration = 700;
    double tolvin_water_crouch_speed = 20;
    // Tolvin, jump.
    double tolvin_jump_force = 200;
    double tolvin_jump_release_force = 0.5;
    double tolvin_coyote_time = 0.1;
    double tolvin_jump_buffer_time = 0.1;
    // Mekk, movement.
    double mekk_movement_speed = 50;
    double mekk_movement_acceleration = 300;
    double mekk_movement_deceleration = 700;
    double mekk_water_movement_speed = 40;
    // Mekk, crouch.
    engine::Vec2 mekk_crouch_collider_size{12, 23};
    engine::Vec2 mekk_crouch_collider_position{0, -11.5f};
    engine::Vec2 mekk_crouch_steel_collider_size{12, 23};
    engine::Vec2 mekk_crouch_steel_collider_position{0, -11.5f};
    engine::Vec2 mekk_crouch_hurtbox_position{0, 3};
    engine::Vec2 mekk_crouch_hurtbox_scale{1, 0.684211f};
    engine::Vec2 mekk_crouch_steel_hurtbox_position{0, 3};
    engine::Vec2 mekk_crouch_steel_hurtbox_scale{1, 0.684211f};
    // Mekk, jump.
    double mekk_jump_force = 200;
    double mekk_jump_release_force = 0.5;
    double mekk_coyote_time = 0.2;
    double mekk_jump_buffer_time = 0.1;
    // Mekk, fly.
    double mekk_air_movement_speed = 80;
    double mekk_air_movement_acceleration = 300;
    double mekk_air_movement_deceleration = 700;
    double mekk_air_rise_speed = 50;
    double mekk_air_glide_speed = 20;
    int mekk_air_energy_loss = 20;
    double mekk_fly_cooldown = 1;
    // Mekk, sprint.
    double mekk_sprint_movement_speed = 500;
    double mekk_sprint_movement_acceleration = 300;
    double mekk_sprint_movement_deceleration = 700;
    int mekk_sprint_energy_loss = 10;
    double mekk_double_tap_time = 0.25;
    double mekk_sprint_buffer_time = 0.25;
    // Mekk, energy.
    int mekk_max_energy = 100;
    double mekk_energy_cooldown = 1;
    int mekk_energy_restore_per_second = 10;

    // The field named `name` (reals and integers as numbers, pairs as vectors), or an empty
    // value for a name the table does not have.
    engine::Variant get(std::string_view name) const;
    // True when the table has a field of that name.
    bool has(std::string_view name) const;
    // The number field named `prefix` followed by `key`, or an empty one when the table lacks
    // it (the move states fall back from the water field to the plain one on that answer).
    // Found by comparing names: look it up once, not every step.
    static NumberField find_number(std::string_view prefix, std::string_view key);
    // The value of that field, or nothing when the table lacks it.
    std::optional<double> get_real(std::string_view prefix, std::string_view key) const;

    // Calls `visit(name, member pointer)` for every field, in the table's order.
    template <class Visitor>
    static void for_each_field(Visitor&& visit) {
        visit("gravity", &PlayerConfig::gravity);
        visit("tolvin_water_gravity", &PlayerConfig::tolvin_water_gravity);
        visit("tolvin_water_max_gravity", &PlayerConfig::tolvin_water_max_gravity);
        visit("tolvin_water_pop", &PlayerConfig::tolvin_water_pop);
        visit("tolvin_water_max_pop", &PlayerConfig::tolvin_water_max_pop);
        visit("tolvin_water_dive", &PlayerConfig::tolvin_water_dive);
        visit("tolvin_water_max_dive", &PlayerConfig::tolvin_water_max_dive);
        visit("mekk_water_gravity", &PlayerConfig::mekk_water_gravity);
        visit("water_bubble_spawn_time", &PlayerConfig::water_bubble_spawn_time);
        visit("death_knockback_force", &PlayerConfig::death_knockback_force);
        visit("death_knockback_up_weight", &PlayerConfig::death_knockback_up_weight);
        visit("tolvin_movement_speed", &PlayerConfig::tolvin_movement_speed);
        visit("tolvin_movement_acceleration", &PlayerConfig::tolvin_movement_acceleration);
        visit("tolvin_movement_deceleration", &PlayerConfig::tolvin_movement_deceleration);
        visit("tolvin_water_movement_speed", &PlayerConfig::tolvin_water_movement_speed);
        visit("tolvin_water_swiming_speed", &PlayerConfig::tolvin_water_swiming_speed);
        visit("tolvin_climb_speed", &PlayerConfig::tolvin_climb_speed);
        visit("tolvin_crouch_speed", &PlayerConfig::tolvin_crouch_speed);
        visit("tolvin_crouch_acceleration", &PlayerConfig::tolvin_crouch_acceleration);
        visit("tolvin_crouch_decceleration", &PlayerConfig::tolvin_crouch_decceleration);
        visit("tolvin_water_crouch_speed", &PlayerConfig::tolvin_water_crouch_speed);
        visit("tolvin_jump_force", &PlayerConfig::tolvin_jump_force);
        visit("tolvin_jump_release_force", &PlayerConfig::tolvin_jump_release_force);
        visit("tolvin_coyote_time", &PlayerConfig::tolvin_coyote_time);
        visit("tolvin_jump_buffer_time", &PlayerConfig::tolvin_jump_buffer_time);
        visit("mekk_movement_speed", &PlayerConfig::mekk_movement_speed);
        visit("mekk_movement_acceleration", &PlayerConfig::mekk_movement_acceleration);
        visit("mekk_movement_deceleration", &PlayerConfig::mekk_movement_deceleration);
        visit("mekk_water_movement_speed", &PlayerConfig::mekk_water_movement_speed);
        visit("mekk_crouch_collider_size", &PlayerConfig::mekk_crouch_collider_size);
        visit("mekk_crouch_collider_position", &PlayerConfig::mekk_crouch_collider_position);
        visit("mekk_crouch_steel_collider_size", &PlayerConfig::mekk_crouch_steel_collider_size);
        visit("mekk_crouch_steel_collider_position", &PlayerConfig::mekk_crouch_steel_collider_position);
        visit("mekk_crouch_hurtbox_position", &PlayerConfig::mekk_crouch_hurtbox_position);
        visit("mekk_crouch_hurtbox_scale", &PlayerConfig::mekk_crouch_hurtbox_scale);
        visit("mekk_crouch_steel_hurtbox_position", &PlayerConfig::mekk_crouch_steel_hurtbox_position);
        visit("mekk_crouch_steel_hurtbox_scale", &PlayerConfig::mekk_crouch_steel_hurtbox_scale);
        visit("mekk_jump_force", &PlayerConfig::mekk_jump_force);
        visit("mekk_jump_release_force", &PlayerConfig::mekk_jump_release_force);
        visit("mekk_coyote_time", &PlayerConfig::mekk_coyote_time);
        visit("mekk_jump_buffer_time", &PlayerConfig::mekk_jump_buffer_time);
        visit("mekk_air_movement_speed", &PlayerConfig::mekk_air_movement_speed);
        visit("mekk_air_movement_acceleration", &PlayerConfig::mekk_air_movement_acceleration);
        visit("mekk_air_movement_deceleration", &PlayerConfig::mekk_air_movement_deceleration);
        visit("mekk_air_rise_speed", &PlayerConfig::mekk_air_rise_speed);
        visit("mekk_air_glide_speed", &PlayerConfig::mekk_air_glide_speed);
        visit("mekk_air_energy_loss", &PlayerConfig::mekk_air_energy_loss);
        visit("mekk_fly_cooldown", &PlayerConfig::mekk_fly_cooldown);
        visit("mekk_sprint_movement_speed", &PlayerConfig::mekk_sprint_movement_speed);
        visit("mekk_sprint_movement_acceleration", &PlayerConfig::mekk_sprint_movement_acceleration);
        visit("mekk_sprint_movement_deceleration", &PlayerConfig::mekk_sprint_movement_deceleration);
        visit("mekk_sprint_energy_loss", &PlayerConfig::mekk_sprint_energy_loss);
        visit("mekk_double_tap_time", &PlayerConfig::mekk_double_tap_time);
        visit("mekk_sprint_buffer_time", &PlayerConfig::mekk_sprint_buffer_time);
        visit("mekk_max_energy", &PlayerConfig::mekk_max_energy);
        visit("mekk_energy_cooldown", &PlayerConfig::mekk_energy_cooldown);
        visit("mekk_energy_restore_per_second", &PlayerConfig::mekk_energy_restore_per_second);
    }
};

}  // namespace game
