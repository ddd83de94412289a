#pragma once

namespace game {

// Names that many files share: node groups, object tags and the parameters states are entered
// with. They are written in maps, saves and checks across the game, so one spelling lives here.
struct GameNames {
    // Groups. The hero's body, hurt box and water probe.
    static constexpr const char* GROUP_PLAYER = "player";
    // Bodies and areas that water reacts to (splashes, surface checks).
    static constexpr const char* GROUP_CAN_INTERACT_WITH_WATER = "can_interact_with_water";
    // The hero's area that room camera zones watch.
    static constexpr const char* GROUP_CAMERA_CHANGE = "camera_change";
    // The hero's small area that finds the bottom of a water body.
    static constexpr const char* GROUP_PLAYER_BOTTOM_WATER_CHECK = "player_bottom_water_check";

    // Climbable strips of ropes, water bodies and air bubbles.
    static constexpr const char* GROUP_ROPE_CLIMB = "rope_climb";
    static constexpr const char* GROUP_WATER = "water";
    static constexpr const char* GROUP_BUBBLES = "bubbles";

    // Object tags (values are the objects they name).
    static constexpr const char* TAG_PLAYER_ROOT = "player_root";
    static constexpr const char* TAG_ENEMY_ROOT = "enemy_root";
    static constexpr const char* TAG_DESTRUCTIBLE_ROOT = "destructible_root";
    static constexpr const char* TAG_FIRE_ROOT = "fire_root";
    // Plain-value tags: true on breakables that only break-flagged hits count on, and the
    // integer WeaponType of the weapon that fired a projectile.
    static constexpr const char* TAG_DEFENCE_BLOCK = "defence_block";
    static constexpr const char* TAG_WEAPON_TYPE = "weapon_type";
    static constexpr const char* TAG_PROJECTILE_CATCHER = "projectile_catcher";

    // Node metadata: the water surface height an air bubble rises to.
    static constexpr const char* META_SURFACE_Y = "surface_y";

    // State parameters: the push of a hit (vector) and its strength (real).
    static constexpr const char* PARAM_KNOCKBACK_DIRECTION = "knockback_direction";
    static constexpr const char* PARAM_KNOCKBACK_FORCE = "knockback_force";
    // The sprite's vertical offset after the change back into the plain form (real, px).
    static constexpr const char* PARAM_OFFSET = "offset";
    // Whether a locked hero keeps falling (bool).
    static constexpr const char* PARAM_FALLS = "falls";
};

}  // namespace game
