#pragma once

#include <memory>

#include "engine/render/node2d.h"

namespace engine {
class AnimatedSprite2D;
class Tween;
}  // namespace engine

namespace game {

// A little submarine prop that bobs a pixel up and down on the water until the hero dies.
class Submarine : public engine::Node2D {
public:
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/submarine/submarine";
    // Half the bob's height, px, and the time of one half, s.
    static constexpr float BOB_HEIGHT = 1.0f;
    static constexpr double BOB_HALF_SEC = 1.0;

    Submarine();

    bool is_bobbing() const;

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void stop_bob();

    engine::AnimatedSprite2D* _sprite = nullptr;
    std::shared_ptr<engine::Tween> _bob;
};

}  // namespace game
