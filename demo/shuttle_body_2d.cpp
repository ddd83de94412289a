/*
 * Moves a platform by working out its position from the start point and the elapsed time at each
 * physics step. The start is taken in _ready, so the platform must be placed before that.
 */
#include "demo/shuttle_body_2d.h"

#include <cmath>

#include "engine/physics/collision_shape_2d.h"

namespace engine {

ShuttleBody2D::ShuttleBody2D(std::string name) : AnimatableBody2D(std::move(name)) {
    create_child<CollisionShape2D>("CollisionShape2D", Shape2D::rectangle(size_));
    // Platforms move before the bodies standing on them.
    set_physics_process_priority(-100);
}

void ShuttleBody2D::set_size(Vec2 size) {
    size_ = size;
    if (auto* shape = get_node_or_null<CollisionShape2D>("CollisionShape2D")) shape->set_shape(Shape2D::rectangle(size));
}

void ShuttleBody2D::_ready() { start_ = position(); }

void ShuttleBody2D::_physics_process(double delta) {
    time_ += delta;
    if (period <= 0) return;
    // Goes from 0 to 1 and back: with a period of 4, second 1 gives 0.5, second 2 gives 1 and
    // second 4 gives 0.
    const double phase = 0.5 - 0.5 * std::cos(time_ / period * 2 * 3.14159265358979323846);
    set_position(start_ + travel * static_cast<real_t>(phase));
}

}  // namespace engine
