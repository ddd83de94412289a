#pragma once

#include <string>

#include "engine/physics/rigid_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class CollisionShape2D;
}  // namespace engine

namespace game {

// A platform held frozen in the air. Every touch of the hero starts its own countdown: it
// shakes (the "start" animation and the shaking loop sound) and `fall_timer` seconds later
// drops through everything (on no layer or mask), drawn in front, and is freed 3 s after that. It keeps no armed
// state, so stepping off and back on shakes it again while the first countdown still runs.
class FallingPlatform : public engine::RigidBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/falling_platform";
    static constexpr const char* SPRITE_SHEET = "sprites/environment/environment";
    static constexpr engine::Vec2 SIZE{32, 8};
    static constexpr double FREE_AFTER_FALL_SEC = 3.0;
    static constexpr int FALLING_Z_INDEX = 100;

    explicit FallingPlatform(std::string name = "FallingPlatform");

    int fall_timer = 3;  // s from a touch to the fall
    std::string shaking_sound = "audio/sfx/platform_shake";
    std::string falling_sound = "audio/sfx/platform_fall";
    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* detect_area = nullptr;
    engine::CollisionShape2D* collider = nullptr;

    bool has_fallen() const { return _fallen; }

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void on_touch(engine::Node* other);
    void fall();

    bool _fallen = false;
};

}  // namespace game
