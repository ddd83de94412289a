/*
 * Builds the hero's weapon records from literal values. One helper fills the fields the weapons
 * have in common, and the water cannon adds its stream fields afterwards. Each call makes a new
 * map and returns it by value, so changing one result leaves the others alone.
 */
#include "game/entities/player/weapons/hero_weapon_table.h"

#include "engine/audio/audio_library.h"
#include "engine/render/assets.h"
#include "game/entities/player/weapons/projectile/bomb/projectile_bomb.h"
#include "game/entities/player/weapons/projectile/energy/projectile_energy.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/missile/projectile_missile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"

namespace game {

namespace {

// Ends in "#" because the icon name is appended to it: "laser" gives
// "sprites/player/weapon_icons#laser".
constexpr const char* ICONS = "sprites/player/weapon_icons#";
constexpr const char* STREAM_SOUND = "audio/sfx/water_stream";

// Three numbers in a row convert into one another without an error, so a swapped rate, speed or
// cap still compiles; keep to the order of the parameters. Stream fields are not set here.
Weapon single_shot(const char* icon, const char* scene, int damage, double fire_rate, double speed, int live_cap,
                   double energy_fraction, bool breaks_blocks) {
    Weapon weapon;
    weapon.sprite = engine::Assets::texture(std::string(ICONS) + icon);
    weapon.projectile_scene = scene;
    weapon.base_damage = damage;
    weapon.fire_rate = fire_rate;
    weapon.projectile_speed = speed;
    weapon.maximum_projectiles = live_cap;
    weapon.energy_cost_fraction = energy_fraction;
    weapon.can_break_defence_blocks = breaks_blocks;
    return weapon;
}

}  // namespace

std::map<Global::WeaponType, Weapon> hero_weapon_table() {
    using Type = Global::WeaponType;
    std::map<Type, Weapon> table;
    // The free standard gun: quick bolts, three on screen at most.
    table[Type::LASER] = single_shot("laser", ProjectileLaser::SCENE_PATH, 1, 0.25, 320.0, 3, 0.0, false);
    // Slow, heavy and able to crack defence blocks; two at a time.
    table[Type::BOMB] = single_shot("bomb", ProjectileBomb::SCENE_PATH, 3, 0.45, 150.0, 2, 0.05, true);
    // The launch speed is low because the missile gains 500 px/s^2 in flight: from 100 it reaches
    // 350 px/s after half a second.
    table[Type::MISSILE] = single_shot("missile", ProjectileMissile::SCENE_PATH, 2, 0.5, 100.0, 2, 0.08, true);
    // Balls that pass through every target in a row.
    table[Type::ENERGYGUN] = single_shot("energygun", ProjectileEnergy::SCENE_PATH, 2, 0.35, 200.0, 3, 0.1, false);

    // The one record with damage 0 and with -1 as both rate and cap, so readers of the table
    // cannot count on positive values there.
    Weapon water = single_shot("watercannon", ProjectileWater::SCENE_PATH, 0, -1.0, 100.0, -1, 0.0, false);
    water.is_stream = true;
    water.stream_sound = engine::AudioLibrary::get().load(STREAM_SOUND);
    // The local record is moved from here and must not be read afterwards.
    table[Type::WATERCANNON] = std::move(water);
    return table;
}

}  // namespace game
