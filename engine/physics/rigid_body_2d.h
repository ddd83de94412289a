#pragma once

#include <vector>

#include "engine/core/signal.h"
#include "engine/physics/collision_object_2d.h"

namespace engine {

// A body moved by the world: gravity (scaled), damping, bounces and friction against solids,
// pushes between rigid bodies, sleeping once it rests. It does not rotate. With
// `contact_monitor` on and `max_contacts_reported` > 0 it reports the bodies it touches.
class RigidBody2D : public CollisionObject2D {
public:
    explicit RigidBody2D(std::string name = "RigidBody2D");

    // Kilograms-like units: only ratios between rigid bodies matter.
    real_t mass = 1;
    real_t gravity_scale = 1;
    // Fraction of the velocity lost per second.
    real_t linear_damp = 0;
    // 0: no bounce, 1: perfectly elastic.
    real_t bounce = 0;
    // 0: ice, 1: the sliding speed stops quickly.
    real_t friction = 1;
    bool can_sleep = true;
    bool contact_monitor = false;
    int max_contacts_reported = 0;

    Vec2 linear_velocity() const { return linear_velocity_; }
    // Sets the velocity and wakes the body.
    void set_linear_velocity(Vec2 velocity);
    // Adds impulse / mass to the velocity and wakes the body.
    void apply_central_impulse(Vec2 impulse);
    // A frozen body stays where it is and acts as a static body.
    bool freeze() const { return freeze_; }
    void set_freeze(bool freeze);
    bool sleeping() const { return sleeping_; }
    void set_sleeping(bool sleeping);

    // Bodies touched during the last step (with contact reporting on).
    std::vector<Node2D*> get_colliding_bodies() const;
    int get_contact_count() const { return static_cast<int>(contacts_.size()); }

    Vec2 surface_velocity() const override { return linear_velocity_; }

    Signal<Node2D*> body_entered;
    Signal<Node2D*> body_exited;
    Signal<> sleeping_state_changed;

private:
    friend class PhysicsWorld2D;

    struct Contact {
        int slot;
        uint32_t generation;
        CollisionObject2D* object;
        // The enter signal has been emitted (so leaving emits the exit signal).
        bool announced;
    };

    Vec2 linear_velocity_;
    bool freeze_ = false;
    bool sleeping_ = false;
    double still_time_ = 0;
    std::vector<Contact> contacts_;
    std::vector<Contact> next_contacts_;
    // What it rested on at the last step (slot and generation), for being carried.
    int support_slot_ = -1;
    uint32_t support_generation_ = 0;
};

}  // namespace engine
