/*
 * Describes the physics node classes to ClassDB, giving each its base class and its named
 * properties with their value ranges. A property binds either straight to a data member or to a
 * getter and setter pair where the class keeps the value behind methods. Bases that are physics
 * classes are registered ahead of the classes that name them, so keep that order when adding one.
 */
#include "engine/physics/physics_registration.h"

#include "engine/core/class_db.h"
#include "engine/physics/animatable_body_2d.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_polygon_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/ray_cast_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/physics/tile_map_collision_2d.h"

namespace engine {

void register_physics_classes() {
    ClassDB& db = ClassDB::instance();
    // Layer and mask are 32-bit sets carried as int64_t, so the top bit alone reads as 2147483648
    // and not as a negative number. Writing keeps the low 32 bits: -1 sets every layer.
    db.register_class<CollisionObject2D, Node2D>("CollisionObject2D")
        .property<int64_t>(
            "collision_layer", [](const CollisionObject2D& o) { return int64_t{o.collision_layer()}; },
            [](CollisionObject2D& o, const int64_t& v) { o.set_collision_layer(static_cast<uint32_t>(v)); }).range(map_range::LAYER_BITS)
        .property<int64_t>(
            "collision_mask", [](const CollisionObject2D& o) { return int64_t{o.collision_mask()}; },
            [](CollisionObject2D& o, const int64_t& v) { o.set_collision_mask(static_cast<uint32_t>(v)); }).range(map_range::LAYER_BITS);
    db.register_class<StaticBody2D, CollisionObject2D>("StaticBody2D");
    db.register_class<AnimatableBody2D, StaticBody2D>("AnimatableBody2D");
    db.register_class<TileMapCollision2D, CollisionObject2D>("TileMapCollision2D")
        .property<bool>(
            "collision_enabled", [](const TileMapCollision2D& o) { return o.collision_enabled(); },
            [](TileMapCollision2D& o, const bool& v) { o.set_collision_enabled(v); });
    // These bind to plain members, so writing one runs no setter. The angle's upper bound lies
    // just above pi, the largest angle KinematicCollision2D::get_angle() can return.
    db.register_class<CharacterBody2D, CollisionObject2D>("CharacterBody2D")
        .property("velocity", &CharacterBody2D::velocity).range(engine::map_range::SPEED)
        .property("up_direction", &CharacterBody2D::up_direction)
        .property("floor_max_angle", &CharacterBody2D::floor_max_angle).range(0, 3.15)
        .property("floor_snap_length", &CharacterBody2D::floor_snap_length).range(0, 1024)
        .property("floor_stop_on_slope", &CharacterBody2D::floor_stop_on_slope)
        .property("max_slides", &CharacterBody2D::max_slides).range(0, 16)
        .property("platform_on_leave", &CharacterBody2D::platform_on_leave);
    // The world reads most of these afresh in each step. Damping multiplies the speed by 1 -
    // linear_damp * dt, floored at zero, so at 60 steps a second a value of 60 or more cancels it
    // entirely. Contacts are reported only with contact_monitor on and max_contacts_reported above
    // 0; otherwise step_contacts() clears the list.
    db.register_class<RigidBody2D, CollisionObject2D>("RigidBody2D")
        .property("mass", &RigidBody2D::mass).range(0.001, 1000000)
        .property("gravity_scale", &RigidBody2D::gravity_scale).range(-100, 100)
        .property("linear_damp", &RigidBody2D::linear_damp).range(0, 1000)
        .property("bounce", &RigidBody2D::bounce).range(0, 1)
        .property("friction", &RigidBody2D::friction).range(0, 1)
        .property("can_sleep", &RigidBody2D::can_sleep)
        .property("contact_monitor", &RigidBody2D::contact_monitor)
        .property("max_contacts_reported", &RigidBody2D::max_contacts_reported).range(0, 64)
        .property<Vec2>(
            "linear_velocity", [](const RigidBody2D& o) { return o.linear_velocity(); },
            [](RigidBody2D& o, const Vec2& v) { o.set_linear_velocity(v); })
        .property<bool>(
            "freeze", [](const RigidBody2D& o) { return o.freeze(); },
            [](RigidBody2D& o, const bool& v) { o.set_freeze(v); });
    // The two switches are independent: `monitoring` lets the area look for overlaps,
    // `monitorable` lets other areas and queries find it. An area with only the first on still
    // reports what enters it.
    db.register_class<Area2D, CollisionObject2D>("Area2D")
        .property<bool>(
            "monitoring", [](const Area2D& o) { return o.monitoring(); },
            [](Area2D& o, const bool& v) { o.set_monitoring(v); })
        .property<bool>(
            "monitorable", [](const Area2D& o) { return o.monitorable(); },
            [](Area2D& o, const bool& v) { o.set_monitorable(v); });
    // The getter returns a copy of the points, so editing that copy changes nothing until the
    // whole list is set again.
    db.register_class<CollisionPolygon2D, Node2D>("CollisionPolygon2D")
        .property<std::vector<Vec2>>(
            "polygon", [](const CollisionPolygon2D& c) { return c.polygon(); },
            [](CollisionPolygon2D& c, const std::vector<Vec2>& points) { c.set_polygon(points); });
    // A ray is a Node2D and not a collision object, so it declares a mask of its own and has no
    // layer.
    db.register_class<RayCast2D, Node2D>("RayCast2D")
        .property<bool>(
            "enabled", [](const RayCast2D& r) { return r.is_enabled(); },
            [](RayCast2D& r, const bool& v) { r.set_enabled(v); })
        .property("target_position", &RayCast2D::target_position).range(-65536, 65536)
        .property("collision_mask", &RayCast2D::collision_mask).range(map_range::LAYER_BITS)
        .property("exclude_parent", &RayCast2D::exclude_parent)
        .property("collide_with_bodies", &RayCast2D::collide_with_bodies)
        .property("collide_with_areas", &RayCast2D::collide_with_areas)
        .property("hit_from_inside", &RayCast2D::hit_from_inside);
}

}  // namespace engine
