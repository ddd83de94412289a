#pragma once

#include <string>

#include "engine/render/parallax_layer.h"

namespace engine {
class Sprite2D;
}

namespace game {

// A band of clouds behind the level that drifts sideways by `cload_speed` px/s while `move`
// is set, repeated along x to fill the view and scrolling at half the camera's speed.
class Clouds : public engine::ParallaxLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/world/parallax/clouds";
    static constexpr const char* TEXTURE = "sprites/environment/environment#clouds";

    explicit Clouds(std::string name = "Clouds");

    double cload_speed = -15.0;  // px/s, negative drifts left
    bool move = true;
    engine::Sprite2D* sprite = nullptr;

protected:
    void _process(double delta_sec) override;
};

}  // namespace game
