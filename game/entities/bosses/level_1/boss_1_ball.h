#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/kinematic_collision_2d.h"
#include "game/entities/enemy/hazard_contact.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class RayCast2D;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// The crane ball of the level-1 boss's third stage, part of the boss scene. The boss's stage
// loop drives it: wind-ups (a quickening circle on the spot), flights to a point at a capped
// speed, and drops under its own gravity; its first hard landing bounces once and shakes the
// camera. It hurts the hero it touches every 0.1 s; once dead it flies off through everything
// and is freed off screen.
class Boss1Ball : public engine::CharacterBody2D {
public:
    static constexpr const char* SOURCE = "boss_1_ball";
    static constexpr double GRAVITY = 500.0;
    static constexpr float ARRIVE_PX = 5;
    static constexpr float WALL_INSET_PX = 12;
    static constexpr engine::Vec2 REST_POSITION{6, -70};
    static constexpr engine::Vec2 DEAD_VELOCITY{100, -150};
    static constexpr float RADIUS = 10;

    Boss1Ball();

    int damage = 4;
    double knockback = 160.0;
    double move_speed = 100.0;
    double move_acceleration = 500.0;
    double bounce_restitution = 0.4;
    double min_bounce_speed = 300.0;
    int max_bounces = 1;
    double preparation_duration = 1.0;
    double preparation_radius_px = 1.0;
    double preparation_max_angular_speed = 2 * 3.14159265358979323846 * 12;
    std::string ball_ground_sound = "audio/player/mekk_landing";
    std::string ball_fly_sound = "audio/player/mekk_fly_neutral";
    std::string ball_fall_sound = "audio/player/mekk_bomb";

    engine::AnimatedSprite2D* sprite = nullptr;
    engine::Area2D* hit_box = nullptr;
    engine::RayCast2D* left_raycast = nullptr;
    engine::RayCast2D* right_raycast = nullptr;
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;

    bool is_dead = false;
    bool is_gravity_active = false;
    bool is_need_move = false;
    engine::Vec2 target_position;

    engine::Signal<> move_done;
    engine::Signal<> preparation_done;
    engine::Signal<engine::KinematicCollision2D> on_collision;

    void start_preparation();
    // Gravity on; plays the landing sound at the next collision.
    void fall();
    // x of the walls found by the rays, 12 px inside them. A ray that hits nothing warns and
    // gives `fallback` (the caller's room edge) moved inside the same way.
    float get_left_raycast_position(float fallback) const;
    float get_right_raycast_position(float fallback) const;
    void dead();
    int bounces() const { return bounces_; }
    bool is_preparing() const { return preparing_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    engine::Task play_landing_sound();
    void on_hit_box_entered(engine::Node2D* body);
    void on_hit_box_exited(engine::Node2D* body);

    HazardContact contact_;
    int bounces_ = 0;
    bool preparing_ = false;
    double preparation_elapsed_ = 0.0;
    double preparation_angle_ = 0.0;
    engine::Vec2 preparation_base_;
};

}  // namespace game
