#pragma once

#include <memory>
#include <string>

#include "engine/physics/rigid_body_2d.h"
#include "game/global/destructible_damage_target.h"

namespace engine {
class AnimatedSprite2D;
class AudioStream;
}  // namespace engine

namespace game {

// The stone the Snarvel heavy's stomp brings down: a falling rock that breaks at the first
// hit (crumbling, with a crack) and frees itself once the crumble has played.
class HeavyStone : public engine::RigidBody2D, public DestructibleDamageTarget {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/stone/stone";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/heavy_stone";
    // Layer 5 with the breakables; it meets the ground and the hero's body.
    static constexpr uint32_t LAYER = 1u << 4;
    static constexpr uint32_t MASK = 1u | (1u << 1);

    explicit HeavyStone(std::string name = "Stone");

    int health = 1;
    int current_health = 1;
    std::shared_ptr<const engine::AudioStream> destruction_sound;
    engine::AnimatedSprite2D* sprite = nullptr;

    // Any hit of 1 or more breaks it at 0 health; later hits do nothing.
    void take_damage(int damage, bool can_break_defence_block = false, engine::Vec2 damage_direction = {}) override;
    bool is_destroyed() const { return destroyed_; }

protected:
    void _ready() override;

private:
    bool destroyed_ = false;
};

}  // namespace game
