#pragma once

namespace game {

// The level-4 boss's classes (with their settings) and scenes: the machine, its laser, shards
// and death blasts.
void register_boss_level_4_classes();

}  // namespace game
