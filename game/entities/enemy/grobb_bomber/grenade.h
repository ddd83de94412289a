#pragma once

#include <memory>

#include "engine/physics/rigid_body_2d.h"
#include "game/entities/destructible/destructible.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

class Room;

// The Grobb's grenade: a bouncing rigid body thrown onto a point with throw_to_target. It
// explodes `destroy_time` after it appeared, or at once when it touches the hero (who takes
// its damage), breaking every breakable within `explosion_radius` once, defence blocks
// included. A change of room, or falling off screen more than 24 px below where it appeared,
// removes it without an explosion.
class Grenade : public engine::RigidBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/grobb_bomber/grenade";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/grenade";
    // Layer 5, where breakables lie for blasts.
    static constexpr uint32_t BLAST_MASK = Destructible::BLAST_LAYER;
    static constexpr float VANISH_BELOW_PX = 24.0f;

    explicit Grenade(std::string name = "Grenade");

    double explosion_radius = 48.0;
    int explosion_damage = 1;
    int damage = 4;
    int knockback = 160;
    double destroy_time = 3.0;
    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* detect_area = nullptr;
    engine::VisibleOnScreenNotifier2D* notifier = nullptr;
    std::shared_ptr<const engine::AudioStream> blow_sound;

    bool is_exploded() const { return exploded_; }
    void explode();

protected:
    void _ready() override;

private:
    void vanish();
    void blast();
    void on_area_entered(engine::Area2D* area);

    bool exploded_ = false;
    float spawn_y_ = 0.0f;
};

}  // namespace game
