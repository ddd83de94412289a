#pragma once

#include <map>

#include "engine/core/variant.h"
#include "engine/math/vec2.h"

namespace game {

// The player record: where the hero is, his health, energy, coins, weapon, run time, owned
// weapons and upgrade progress. One record is live at a time (held by Global) and the save
// file stores it whole.
class PlayerData {
public:
    PlayerData();

    // Weapon type -> owned.
    std::map<int, bool> weapons;
    // Upgrade type -> {"done", "count", "max_count", "parts"}.
    std::map<int, engine::Dictionary> upgrades;
};

}  // namespace game
