#pragma once

#include "engine/physics/static_body_2d.h"

namespace engine {

// A body moved by code or a tween (lifts, moving platforms). Character and rigid bodies
// standing on it are carried by its moves, and its surface velocity (px/s, measured over the
// last step) is what a character keeps when it jumps off.
class AnimatableBody2D : public StaticBody2D {
public:
    explicit AnimatableBody2D(std::string name = "AnimatableBody2D");

    Vec2 surface_velocity() const override { return velocity_; }

private:
    friend class PhysicsWorld2D;

    Vec2 velocity_;
    Vec2 step_start_;
    bool step_start_set_ = false;
};

}  // namespace engine
