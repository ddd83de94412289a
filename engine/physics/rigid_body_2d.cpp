/*
 * Holds the body's velocity, freeze and sleep state, with sleep changes funnelled through
 * set_sleeping().
 */
#include "engine/physics/rigid_body_2d.h"

namespace engine {

RigidBody2D::RigidBody2D(std::string name)
    : CollisionObject2D(std::move(name), CollisionObjectKind::RIGID) {}

void RigidBody2D::set_linear_velocity(Vec2 velocity) {
    linear_velocity_ = velocity;
    set_sleeping(false);
}

void RigidBody2D::apply_central_impulse(Vec2 impulse) {
    // A mass of zero or less counts as 1, which avoids dividing by zero.
    linear_velocity_ += impulse / (mass > 0 ? mass : 1);
    set_sleeping(false);
}

void RigidBody2D::set_freeze(bool freeze) {
    if (freeze_ == freeze) return;
    freeze_ = freeze;
    if (!freeze) set_sleeping(false);
}

void RigidBody2D::set_sleeping(bool sleeping) {
    // Repeated calls stop here, so the signal marks real changes only and the rest timer is not
    // restarted.
    if (sleeping_ == sleeping) return;
    sleeping_ = sleeping;
    still_time_ = 0;
    if (sleeping) linear_velocity_ = {};
    sleeping_state_changed.emit();
}

std::vector<Node2D*> RigidBody2D::get_colliding_bodies() const {
    std::vector<Node2D*> out;
    out.reserve(contacts_.size());
    for (const Contact& c : contacts_) out.push_back(c.object);
    return out;
}

}  // namespace engine
