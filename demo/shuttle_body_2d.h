#pragma once

#include "engine/physics/animatable_body_2d.h"

namespace engine {

// A lift or moving platform: goes from where it starts by `travel` pixels and back, taking
// `period` seconds for the round trip (smooth at the ends). Scene path "engine/lift" (a
// 32 x 8 platform; a map rectangle gives its size).
class ShuttleBody2D : public AnimatableBody2D {
public:
    explicit ShuttleBody2D(std::string name = "ShuttleBody2D");

    Vec2 travel{0, -64};
    double period = 4;

    // The platform's size; changing it resizes its rectangle shape.
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    Vec2 size_{32, 8};
    Vec2 start_;
    double time_ = 0;
};

}  // namespace engine
