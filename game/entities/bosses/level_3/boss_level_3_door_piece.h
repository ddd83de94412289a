#pragma once

#include <cstdint>

#include "engine/core/task.h"
#include "engine/physics/rigid_body_2d.h"

namespace engine {
class CollisionShape2D;
class Sprite2D;
}  // namespace engine

namespace game {

// A piece of the level-3 truck's door, burst off when its second phase begins. It flies with
// the road's drift taken off its launch speed, slides to a stop on the road, then drifts left
// with the road; `lifetime` after it was made it blinks and frees itself. It hurts no one and
// nothing but the road stops it.
class BossLevel3DoorPiece : public engine::RigidBody2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_3/door_piece";
    static constexpr uint32_t SOLID_LAYER = 1u;
    static constexpr int BLINKS = 8;
    static constexpr double BLINK_HALF_SEC = 0.04;
    static constexpr float BLINK_ALPHA = 0.1f;

    BossLevel3DoorPiece();
    ~BossLevel3DoorPiece() override;

    double lifetime = 2.0;
    double settle_vertical_speed = 45;
    double stop_horizontal_speed = 40;
    double ground_slide_damping = 0.72;

    // The truck puts the piece's texture on the sprite and sizes the shape to it.
    engine::Sprite2D* sprite = nullptr;
    engine::CollisionShape2D* collision_shape = nullptr;

    // The road's speed, read afresh every step.
    void set_scroll_speed(double value) { scroll_speed_ = value; }
    double scroll_speed() const { return scroll_speed_; }
    // Throws the piece: `horizontal_speed` over the road (the drift comes off it), up at `up_speed`.
    void launch_burst(double horizontal_speed, double up_speed);
    bool is_scrolling() const { return scrolling_; }

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void start_scrolling();
    engine::Task blink_out();

    double scroll_speed_ = 0;
    double launch_horizontal_speed_ = 0;
    bool scrolling_ = false;
    float rest_y_ = 0;
};

}  // namespace game
