#pragma once

#include "engine/physics/character_body_2d.h"

namespace engine {
class AnimatedSprite2D;
}  // namespace engine

namespace game {

// A helmet knocked off a Snarvel: it flies off with the velocity it is given, falls at
// 500 px/s^2 onto the solids below, and is gone 3 s after it appeared.
class SnarvelBomberHelmet : public engine::CharacterBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_bomber/snarvel_bomber_helmet";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_bomber_helmet";
    static constexpr float GRAVITY = 500.0f;
    static constexpr double LIFETIME_SEC = 3.0;

    SnarvelBomberHelmet();
    ~SnarvelBomberHelmet() override;

    engine::AnimatedSprite2D* sprite = nullptr;

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;
};

}  // namespace game
