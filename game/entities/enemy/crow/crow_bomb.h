#pragma once

#include <memory>
#include <string>

#include "engine/physics/rigid_body_2d.h"

namespace engine {
class AnimatedSprite2D;
class AudioStream;
}  // namespace engine

namespace game {

// The bomb a crow carries: it hangs frozen on the crow until enable_falling() hands it to the
// level, where it falls under the project gravity and blows up at the first body it touches,
// hurting the hero when that body is his.
class CrowBomb : public engine::RigidBody2D {
public:
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/crow";
    static constexpr const char* DAMAGE_SOURCE = "crow_bomb";
    static constexpr uint32_t MASK = 1u | (1u << 1);

    explicit CrowBomb(std::string name = "CrowBomb");

    int damage = 4;
    int knockback = 160;
    engine::AnimatedSprite2D* animator = nullptr;
    std::shared_ptr<const engine::AudioStream> blow_sound;

    // Moves the bomb from the crow into the level's spawn container where it is, plays
    // "throw" and lets it fall.
    void enable_falling();
    bool is_exploded() const { return exploded_; }

protected:
    void _ready() override;

private:
    void on_body_entered(engine::Node2D* body);

    bool exploded_ = false;
};

}  // namespace game
