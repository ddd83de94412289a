/*
 * Builds up the box's velocity from gravity, walking and jumping, then lets move_and_slide apply
 * it.
 */
#include "demo/stand_in_box.h"

#include "engine/physics/physics_world_2d.h"

namespace engine {

StandInBox::StandInBox(std::string name) : CharacterBody2D(std::move(name)) {}

void StandInBox::_physics_process(double delta) {
    ++steps_;
    const Vec2 gravity = world() ? world()->gravity : PhysicsWorld2D::default_gravity;
    if (!is_on_floor()) velocity += gravity * static_cast<real_t>(delta);
    // Turns only when the wall faces the walk: direction 1 against normal -1 gives -1. After the
    // turn the product is positive, so touching the same wall does not flip it back.
    if (is_on_wall() && get_wall_normal().x * direction_ < 0) direction_ = -direction_;
    velocity.x = walk_speed * direction_;
    if (jump_interval > 0 && steps_ % jump_interval == 0 && is_on_floor()) velocity.y = -jump_speed;
    move_and_slide();
}

}  // namespace engine
