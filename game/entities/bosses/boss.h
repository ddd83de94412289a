#pragma once

#include <cstdint>

#include "engine/core/signal.h"
#include "game/global/enemy_damage_target.h"

namespace game {

// What every boss shares beside its body: the hero's projectiles hit it as an enemy target, the
// arenas and hazards find it in GROUP_BOSS, its hurt boxes and contact areas use these physics
// layers, and its arena waits for `boss_dead`.
class Boss : public EnemyDamageTarget {
public:
    static constexpr const char* GROUP_BOSS = "boss";
    static constexpr uint32_t HERO_LAYER = 1u << 1;
    static constexpr uint32_t ENEMY_LAYER = 1u << 2;

    // Emitted once when the boss is beaten (each boss says at which moment of its death).
    engine::Signal<> boss_dead;
};

}  // namespace game
