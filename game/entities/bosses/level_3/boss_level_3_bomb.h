#pragma once

#include <memory>
#include <unordered_set>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/rigid_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class CollisionShape2D;
}  // namespace engine

namespace game {

class BossLevel3;

// The level-3 truck's rolling bomb: lobbed onto the road ahead of the hero, it drifts left with
// the road in flight, settles, then rolls left until it reaches the truck, which it hurts, and
// explodes. A hero who touches it sets it off and is hurt; the blast hurts him once more while
// it is open. It never hurts the truck with its blast.
class BossLevel3Bomb : public engine::RigidBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_3/bomb";
    static constexpr const char* SHEET = "sprites/bosses/boss_3_bomb";
    static constexpr const char* SOURCE = "boss_3_bomb";
    static constexpr double NO_ANIMATION_END_SEC = 0.35;
    static constexpr uint32_t SOLID_LAYER = 1u;
    static constexpr uint32_t HERO_LAYER = 1u << 1;

    BossLevel3Bomb();
    ~BossLevel3Bomb() override;

    int damage = 3;
    int boss_damage = 10;
    double knockback = 160;
    double scroll_speed = 45;
    double stop_speed_threshold = 65;
    double settle_vertical_speed = 45;
    float landing_overshoot_compensation = 14;
    int aim_lead_iterations = 2;
    int explosion_damage = 5;
    double explosion_damage_duration = 0.5;

    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* detect_area = nullptr;
    engine::Area2D* explosion_damage_area = nullptr;
    engine::CollisionShape2D* collision_shape = nullptr;
    std::shared_ptr<const engine::AudioStream> blow_sound;
    engine::WeakRef<BossLevel3> boss;

    // Once, just before the bomb is freed.
    engine::Signal<> exploded;

    void enable_falling();
    // Sets the lob onto a hero at `target` moving at `target_velocity`, landing on `target_floor_y`.
    void throw_to_target(engine::Vec2 target, engine::Vec2 target_velocity, float target_floor_y);
    void set_scroll_speed(double value) { scroll_speed = value; }
    void explode();
    bool is_exploded() const { return exploded_; }
    bool is_resting() const { return resting_; }

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void start_resting();
    void roll(double delta_sec);
    void on_detect_area_entered(engine::Area2D* area);
    void hurt_blast_target(engine::Node* node);
    engine::Task run_explosion();

    bool exploded_ = false;
    bool resting_ = false;
    bool blast_open_ = false;
    float rest_y_ = 0;
    std::unordered_set<const engine::Node*> blasted_;
};

}  // namespace game
