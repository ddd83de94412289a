#pragma once

#include <string>

#include "engine/physics/character_body_2d.h"
#include "game/global/poolable.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// The level-1 boss's pooled straight shots, the machine-gun bullet and the flame ball: twins
// that fly left at `speed`, the flame ball also dropping at a constant `fall_speed` so that it
// lands and runs along the floor. A shot hurts the hero it passes through and flies on; it
// goes back to its pool once off screen.
class Boss1Shot : public engine::CharacterBody2D, public Poolable {
public:
    static constexpr const char* BULLET_SCENE = "entities/bosses/level_1/bullet";
    static constexpr const char* FLAME_BALL_SCENE = "entities/bosses/level_1/flame_ball";
    static constexpr const char* BULLET_SOURCE = "boss_1_bullet";
    static constexpr const char* FLAME_BALL_SOURCE = "boss_1_flame_ball";
    static constexpr double FLAME_BALL_FALL_SPEED = 500;

    // A bullet (flies straight through everything) or a flame ball (falls onto the floor).
    explicit Boss1Shot(bool flame_ball);

    int damage = 4;
    double knockback = 160.0;
    double speed = 100;
    double fall_speed = 0;
    std::string source;

    engine::AnimatedSprite2D* animator = nullptr;
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;
    engine::Area2D* detect_area = nullptr;

    void pool_bind(ObjectPool* pool) override;
    void prepare_for_use() override;
    void prepare_for_pool() override;
    void destroy();

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    void on_area_entered(engine::Area2D* area);

    bool in_use_ = true;
};

}  // namespace game
