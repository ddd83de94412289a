#pragma once

#include "engine/render/animated_sprite_2d.h"

namespace game {

// The explosion puff of the level-3 truck's explosion circles: plays "default" once, then
// frees itself.
class BossLevel3BlowEffect : public engine::AnimatedSprite2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_3/blow_effect";
    static constexpr const char* SHEET = "sprites/bosses/boss_3_blow";

    BossLevel3BlowEffect();

protected:
    void _ready() override;
};

}  // namespace game
