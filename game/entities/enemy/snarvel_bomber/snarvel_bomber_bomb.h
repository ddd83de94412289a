#pragma once

#include <memory>

#include "engine/math/vec2.h"
#include "engine/physics/rigid_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class AudioStream;
}  // namespace engine

namespace game {

// The bomber's bomb: a rigid body lobbed onto a point, falling under the project's gravity.
// The first body it touches (floor, wall or hero) sets it off: the hero, if it was him, takes
// the blast pushed away from the bomb; the bomb stops where it is, plays "explosion" and is
// gone when that ends.
class SnarvelBomberBomb : public engine::RigidBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_bomber/snarvel_bomber_bomb";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_bomber_bomb";
    // The damage source the hero is told.
    static constexpr const char* DAMAGE_SOURCE = "snarvel_bomber_bomb";
    // Meets solids and the hero's body.
    static constexpr uint32_t COLLISION_MASK = 0b11;
    // A bomb that has touched nothing by then (thrown down a shaft out of the level) is freed.
    static constexpr double MAX_FLIGHT_SEC = 10.0;

    SnarvelBomberBomb();
    ~SnarvelBomberBomb() override;

    // Exported tunables.
    int damage = 4;
    int knockback = 160;
    std::shared_ptr<const engine::AudioStream> blow_sound;

    engine::AnimatedSprite2D* animator = nullptr;

    // The launch onto `target_global_position` from where the bomb is now (see throw_to_target).
    void throw_to_target(engine::Vec2 target_global_position);
    bool is_exploded() const { return _is_exploded; }

protected:
    void _ready() override;

private:
    void _on_body_entered(engine::Node2D* body);

    bool _is_exploded = false;
};

}  // namespace game
