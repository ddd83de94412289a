#include "engine/physics/ray_cast_2d.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/physics_world_2d.h"

namespace engine {

RayCast2D::RayCast2D(std::string name) : Node2D(std::move(name)) {
    // Change stamps belong to one world.
    tree_exiting.connect(nullptr, [this] { cast_valid_ = false; });
}

void RayCast2D::_physics_process(double) {
    if (enabled) force_raycast_update();
}

void RayCast2D::force_raycast_update() {
    PhysicsWorld2D* world = PhysicsWorld2D::of(get_tree());
    if (!world) {
        cast_valid_ = false;
        colliding_ = false;
        collider_.reset();
        shape_ = -1;
        return;
    }
    CastInputs in;
    // Zeroed padding, so that the whole record compares bit for bit.
    std::memset(static_cast<void*>(&in), 0, sizeof in);
    const Transform2D xform = global_transform();
    in.from = xform.origin;
    in.to = xform.xform(target_position);
    in.parent = exclude_parent ? parent_object() : nullptr;
    in.collision_mask = collision_mask;
    in.exceptions_version = exceptions_version_;
    in.bodies = collide_with_bodies;
    in.areas = collide_with_areas;
    in.from_inside = hit_from_inside;
    const Rect2 reach = Rect2(in.from, {0, 0}).expand(in.to).grow(1);
    if (cast_valid_ && std::memcmp(&in, &cast_inputs_, sizeof in) == 0 && world->unchanged_since(cast_stamp_, reach, collision_mask)) {
        return;
    }
    colliding_ = false;
    collider_.reset();
    shape_ = -1;
    PhysicsWorld2D::RayQuery query;
    query.from = in.from;
    query.to = in.to;
    query.collision_mask = collision_mask;
    query.collide_with_bodies = collide_with_bodies;
    query.collide_with_areas = collide_with_areas;
    query.hit_from_inside = hit_from_inside;
    query.exclude = exceptions_;
    query.exclude_object = in.parent;
    const auto hit = world->intersect_ray(query);
    cast_valid_ = true;
    cast_inputs_ = in;
    cast_stamp_ = world->change_stamp();
    if (!hit) return;
    colliding_ = true;
    collider_ = hit->collider;
    shape_ = hit->shape;
    point_ = hit->position;
    normal_ = hit->normal;
}

const CollisionObject2D* RayCast2D::parent_object() const {
    const Node* parent = get_parent();
    if (!parent) return nullptr;
    if (parent->instance_id() != parent_object_of_) {
        parent_object_of_ = parent->instance_id();
        parent_object_ = dynamic_cast<const CollisionObject2D*>(parent);
    }
    return parent_object_;
}

void RayCast2D::add_exception(const CollisionObject2D* object) {
    if (object && std::find(exceptions_.begin(), exceptions_.end(), object) == exceptions_.end()) {
        exceptions_.push_back(object);
        ++exceptions_version_;
    }
}

void RayCast2D::remove_exception(const CollisionObject2D* object) {
    if (std::erase(exceptions_, object) > 0) ++exceptions_version_;
}

void RayCast2D::clear_exceptions() {
    exceptions_.clear();
    ++exceptions_version_;
}

bool RayCast2D::get_collision_mask_value(int layer_number) const {
    return CollisionObject2D::valid_layer_number(layer_number) && (collision_mask >> (layer_number - 1)) & 1u;
}

void RayCast2D::set_collision_mask_value(int layer_number, bool value) {
    if (CollisionObject2D::valid_layer_number(layer_number)) {
        collision_mask = CollisionObject2D::with_layer_bit(collision_mask, layer_number, value);
    }
}

}  // namespace engine
