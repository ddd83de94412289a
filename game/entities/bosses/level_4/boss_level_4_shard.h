#pragma once

#include "engine/core/task.h"
#include "engine/render/sprite_2d.h"

namespace game {

// A piece of debris that the level-4 boss's bucket slam scatters from above: it falls, drifts
// and spins at the speeds its spawner gives it, fades after `lifetime` and frees itself. Pure
// decoration: no hit box.
class BossLevel4Shard : public engine::Sprite2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_4/boss_level_4_shard";
    static constexpr int Z_INDEX = 100;
    static constexpr double FADE_SEC = 0.25;

    BossLevel4Shard();

    double fall_speed = 120.0;
    double drift_speed = 10.0;
    double rotation_speed = 3.0;
    double lifetime = 2.4;

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:
    engine::Task live();
};

}  // namespace game
