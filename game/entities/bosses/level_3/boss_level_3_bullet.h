#pragma once

#include "engine/physics/character_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class Node2D;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// The level-3 gunner's bullet: flies right along the road at `speed`, hurts the first hero it
// touches and is gone; it frees itself once off screen. A new one is made for every shot.
class BossLevel3Bullet : public engine::CharacterBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_3/bullet";
    static constexpr const char* SOURCE = "boss_3_bullet";

    BossLevel3Bullet();

    double speed = 220;
    int damage = 2;
    double knockback = 160;

    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* detect_area = nullptr;
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void on_area_entered(engine::Area2D* area);
    void on_body_entered(engine::Node2D* body);
    void hurt(engine::Node* target);

    bool spent_ = false;
};

}  // namespace game
