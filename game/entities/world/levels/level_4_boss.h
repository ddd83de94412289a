#pragma once

#include "game/entities/world/levels/boss_arena_director.h"

namespace game {

class BossLevel4;

// The level-4 boss level: a foundry pit where the digging machine rises behind the scenery.
// The hero is placed in front of it and the machine plays its intro with no letterbox bars
// (the hero is not shielded meanwhile); then the fight starts and the machine runs it by
// itself. After its death a 1 s pause comes before the win pose, and level 5 follows.
class Level4Boss : public BossArenaDirector {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_4_boss";
    static constexpr const char* MAP_KEY = "level4boss";
    static constexpr int BOSS_Z_INDEX = -10;

    Level4Boss();
    ~Level4Boss() override;

    engine::Node2D* boss_landing_point = nullptr;
    engine::Node2D* boss_left_limit_point = nullptr;
    engine::Node2D* boss_right_limit_point = nullptr;
    engine::Node2D* bucket_sweep_left_point = nullptr;
    engine::Node2D* bucket_sweep_right_point = nullptr;

    BossLevel4* level_boss() const;

protected:
    engine::Task stage_fight() override;
    engine::Signal<>* boss_dead_signal() override;

private:
    // The boss made at the landing point and handed the arena's limits, floor and markers.
    BossLevel4* place_boss();
};

}  // namespace game
