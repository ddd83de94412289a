#pragma once

#include "engine/render/animated_sprite_2d.h"

namespace game {

// The splash a water body shows where the hero crosses its surface: plays "default" once,
// then frees itself.
class WaterSplash : public engine::AnimatedSprite2D {
public:
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/water/water_splash";

    WaterSplash();

protected:
    void _ready() override;
};

}  // namespace game
