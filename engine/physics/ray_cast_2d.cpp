#include "engine/physics/ray_cast_2d.h"

#include <algorithm>

#include "engine/physics/physics_world_2d.h"

namespace engine {

RayCast2D::RayCast2D(std::string name) : Node2D(std::move(name)) {}

void RayCast2D::_physics_process(double) {
    if (enabled) force_raycast_update();
}

void RayCast2D::force_raycast_update() {
    colliding_ = false;
    collider_.reset();
    shape_ = -1;
    PhysicsWorld2D* world = PhysicsWorld2D::of(get_tree());
    if (!world) return;
    PhysicsWorld2D::RayQuery query;
    const Transform2D xform = global_transform();
    query.from = xform.origin;
    query.to = xform.xform(target_position);
    query.collision_mask = collision_mask;
    query.collide_with_bodies = collide_with_bodies;
    query.collide_with_areas = collide_with_areas;
    query.hit_from_inside = hit_from_inside;
    query.exclude = exceptions_;
    if (exclude_parent) {
        if (auto* parent = dynamic_cast<const CollisionObject2D*>(get_parent())) query.exclude.push_back(parent);
    }
    const auto hit = world->intersect_ray(query);
    if (!hit) return;
    colliding_ = true;
    collider_ = hit->collider;
    shape_ = hit->shape;
    point_ = hit->position;
    normal_ = hit->normal;
}

void RayCast2D::add_exception(const CollisionObject2D* object) {
    if (object && std::find(exceptions_.begin(), exceptions_.end(), object) == exceptions_.end()) {
        exceptions_.push_back(object);
    }
}

void RayCast2D::remove_exception(const CollisionObject2D* object) { std::erase(exceptions_, object); }

bool RayCast2D::get_collision_mask_value(int layer_number) const {
    return CollisionObject2D::valid_layer_number(layer_number) && (collision_mask >> (layer_number - 1)) & 1u;
}

void RayCast2D::set_collision_mask_value(int layer_number, bool value) {
    if (CollisionObject2D::valid_layer_number(layer_number)) {
        collision_mask = CollisionObject2D::with_layer_bit(collision_mask, layer_number, value);
    }
}

}  // namespace engine
