#pragma once

#include "engine/core/signal.h"
#include "game/entities/world/levels/boss_arena_director.h"

namespace game {

class BossLevel2;

// The level-2 boss level: a flooded dock where the brute leaps in from off screen behind the
// letterbox bars and fights until it lies knocked out; after the win pose its snore stops, and
// level 3 loads with its stage card.
class Level2Boss : public BossArenaDirector {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_2_boss";
    static constexpr const char* MAP_KEY = "level2boss";

    Level2Boss();
    ~Level2Boss() override;

    engine::Node2D* boss_landing_point = nullptr;
    engine::Node2D* boss_left_limit_point = nullptr;
    engine::Node2D* boss_right_limit_point = nullptr;

    BossLevel2* level_boss() const;

protected:
    engine::Task stage_fight() override;
    engine::Signal<>* boss_dead_signal() override;
    void after_win_pose() override;
    void before_next_level() override;
};

}  // namespace game
