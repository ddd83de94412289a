#pragma once

#include "engine/render/animated_sprite_2d.h"

namespace game {

// An explosion over the level-4 boss's head as it dies: it plays once and frees itself.
class BossLevel4Blast : public engine::AnimatedSprite2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_4/boss_level_4_blast";
    static constexpr const char* SHEET = "sprites/bosses/boss_1_explosion";
    static constexpr const char* ANIMATION = "default";
    static constexpr int Z_INDEX = 5;

    BossLevel4Blast();

protected:
    void _ready() override;
};

}  // namespace game
