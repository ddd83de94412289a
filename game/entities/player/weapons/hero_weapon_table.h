#pragma once

#include <map>

#include "game/entities/player/weapons/weapon.h"
#include "game/global/global.h"

namespace game {

// The hero scene's weapon records, one per weapon type he can fire (MACHINEGUN has none):
// icons, damage, limits, costs and projectile scenes.
std::map<Global::WeaponType, Weapon> hero_weapon_table();

}  // namespace game
