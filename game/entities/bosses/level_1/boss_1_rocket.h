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

// The level-1 boss's pooled rocket. A rising rocket leaves the top of the screen; a falling one
// waits above it for its delay, then takes the hero's x of that moment and drops onto it. It
// explodes on what its detector meets (hurting the hero when that is he) and, when falling, on
// the floor it lands on; every rocket goes back to its pool when the hero dies.
class Boss1Rocket : public engine::CharacterBody2D, public Poolable {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_1/rocket";
    static constexpr const char* SOURCE = "boss_1_rocket";
    enum class Direction { UP, DOWN };

    Boss1Rocket();

    double launch_acceleration = 2200.0;
    double launch_max_speed = 1800.0;
    int damage = 4;
    double knockback = 160.0;
    std::string blow_sound = "audio/player/mekk_bomb_blow";

    engine::AnimatedSprite2D* animator = nullptr;
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;
    engine::Area2D* detect_area = nullptr;

    double movement_speed = 100;
    Direction movement_direction = Direction::UP;
    double delay = 0.0;
    engine::Vec2 target_position;
    bool blow_up = false;

    void init(Direction direction = Direction::UP, double delay_time = 0.0);
    void pool_bind(ObjectPool* pool) override;
    void prepare_for_use() override;
    void prepare_for_pool() override;
    void destroy();
    bool is_in_use() const { return in_use_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    engine::Vec2 direction_vector() const;
    void on_area_entered(engine::Area2D* area);
    void on_body_entered(engine::Node2D* body);
    void explode();
    void on_player_destroyed();

    bool in_use_ = true;
};

}  // namespace game
