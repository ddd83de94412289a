#pragma once

#include <string>

#include "engine/math/vec2.h"
#include "engine/physics/area_2d.h"
#include "game/global/aimed_projectile.h"
#include "game/global/poolable.h"

namespace engine {
class AnimatedSprite2D;
class CollisionShape2D;
class Timer;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

class Room;

// The pooled straight enemy projectile. It flies along `direction` at `speed`, hurts the hero
// it touches, and ends its use when it touches anything, is off screen at a step (handed out
// there, or left), outlives its lifetime or the active room changes: back to its pool, or
// freed when it has none. Each use
// draws above the hero of the moment, like every projectile.
class EnemyBullet : public engine::Area2D, public Poolable, public AimedProjectile {
public:
    // The shooters' shared bullet scene.
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_shooter/bullet";
    static constexpr double LIFETIME_SEC = 10.0;
    // Detected by nothing; looks for solids (layer 1) and the hero (layer 2).
    static constexpr uint32_t COLLISION_LAYER = 0;
    static constexpr uint32_t COLLISION_MASK = 0b11;

    EnemyBullet();
    ~EnemyBullet() override;

    engine::Vec2 direction{1, 0};
    float speed = 100.0f;
    // The damage source reported to the hero; spawners set their shooter's name.
    std::string source_name = "enemy_bullet";
    int damage = 2;
    double knockback_force = 20.0;

    engine::AnimatedSprite2D* sprite = nullptr;
    engine::CollisionShape2D* collider = nullptr;
    engine::VisibleOnScreenNotifier2D* notifier = nullptr;
    engine::Timer* lifetime = nullptr;

    void aim(engine::Vec2 flight_direction, std::string_view shooter_name) override;
    void pool_bind(ObjectPool* pool) override;
    void prepare_for_use() override;
    void prepare_for_pool() override;

    // True from prepare_for_use() until the use ends (always for a bullet without a pool).
    bool is_in_use() const { return _in_use; }

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void _on_contact(engine::Node2D* other);
    void _on_room_changed(Room* room);
    // Ends the current use once.
    void _finish();

    bool _in_use = true;
};

}  // namespace game
