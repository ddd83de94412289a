#pragma once

#include <optional>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/math/vec2.h"

namespace game {

// The hero's tuning table: gravities, speeds, accelerations, jump, sprint and energy values
// and crouch shapes of both forms. Move states read their values by field name with the form
// prefix ("tolvin_" or "mekk_"), so the field names are part of the contract with them. The
// fields are exported through ClassDB (class "PlayerConfig", registered with the player's
// classes); the lookups below read that registration.
class PlayerConfig {
public:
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
    // The number field named `prefix` followed by `key`, or nothing when the table lacks it
    // (the move states fall back from the water field to the plain one on that answer).
    std::optional<double> get_real(std::string_view prefix, std::string_view key) const;
};

}  // namespace game
