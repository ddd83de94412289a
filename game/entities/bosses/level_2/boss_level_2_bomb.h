#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/character_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class CollisionShape2D;
}  // namespace engine

namespace game {

// The level-2 boss's bomb: it sits in the boss's hand until it is thrown on a ballistic arc that
// lands on a point of the floor, and explodes on the floor or on touching the hero. Its blast
// hurts each target at most once while it lasts. It frees itself after its explosion and when
// the level is unloaded.
class BossLevel2Bomb : public engine::CharacterBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_2/bomb";
    static constexpr const char* SHEET = "sprites/bosses/boss_2_bomb";
    static constexpr const char* SOURCE = "boss_2_bomb";
    static constexpr double NO_ANIMATION_WAIT_SEC = 0.35;
    static constexpr float BLAST_RADIUS = 22;

    BossLevel2Bomb();
    ~BossLevel2Bomb() override;

    // ---- Settings ----
    int damage = 4;
    double knockback = 160;
    double gravity = 500;
    double flight_speed = 150;
    double min_flight_time = 0.45;
    double max_flight_time = 1.3;
    float ground_y = 176;
    int explosion_damage = 5;
    double explosion_damage_duration = 0.5;

    // ---- Parts ----
    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* detect_area = nullptr;
    engine::Area2D* explosion_damage_area = nullptr;
    engine::CollisionShape2D* collision_shape = nullptr;
    std::shared_ptr<const engine::AudioStream> explosion_sound;

    // Emitted just before the bomb is freed after its explosion.
    engine::Signal<> exploded;

    bool is_held() const { return held_; }
    bool is_exploded() const { return exploded_; }
    // Whether the blast hurts right now.
    bool blast_live() const { return blast_live_; }

    // Stops and waits in the hand (following its parent).
    void hold();
    // Moves to `root`, else the level's spawn container, else the window root, keeping its
    // global position and its global scale without the sign.
    void detach_to_root(engine::Node* root = nullptr);
    // Thrown on an arc that lands on (target x, ground_y).
    void throw_to(engine::Vec2 target_global_position);
    void explode();
    // The flight time of a throw over `distance_x` pixels.
    double flight_time(float distance_x) const;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta_sec) override;

private:
    engine::Task run_explosion();
    void on_body_entered(engine::Node2D* body);
    void on_area_entered(engine::Area2D* area);
    void try_blast(engine::Node* object);
    void hit_contact(engine::Node2D* target, engine::Vec2 at);

    bool held_ = false;
    bool exploded_ = false;
    bool blast_live_ = false;
    std::vector<engine::WeakRef<engine::Node>> hurt_;
};

}  // namespace game
