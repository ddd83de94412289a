#pragma once

#include <string>

#include "engine/core/task.h"
#include "engine/physics/rigid_body_2d.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

// A piece of a broken object: a small rigid body thrown out by the break, which lies for
// `lifetime` seconds, blinks eight times and frees itself (2.64 s in all with the defaults).
// It falls through nothing but solids and never blocks the hero.
class DestructiblePiece : public engine::RigidBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/destructible/destructible_piece";
    static constexpr int BLINKS = 8;
    static constexpr double BLINK_HALF_SEC = 0.04;
    static constexpr float BLINK_ALPHA = 0.1f;
    // Pieces are on layer 10 and bounce on solids (layer 1).
    static constexpr uint32_t PIECE_LAYER = 1u << 9;

    DestructiblePiece();

    double lifetime = 2.0;
    engine::AnimatedSprite2D* sprite = nullptr;

    // Shows animation `animation` of the world objects' sheet.
    void set_look(const std::string& animation);

protected:
    void _ready() override;

private:
    engine::Task fade_out();
};

}  // namespace game
