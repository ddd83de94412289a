#include "engine/physics/ray_cast_2d.h"

#include <algorithm>
#include <cstring>


namespace engine {

RayCast2D::RayCast2D(std::string name) : Node2D(std::move(name)) {
    // Change stamps belong to one world.
    tree_exiting.connect(nullptr, [this] { forget_casts(); });
}

void RayCast2D::forget_casts() {
    cast_valid_ = false;
    clear_valid_ = false;
    crowded_valid_ = false;
}

void RayCast2D::_physics_process(double) {
    if (enabled) force_raycast_update();
}

void RayCast2D::force_raycast_update() {
    PhysicsWorld2D* world = PhysicsWorld2D::of(get_tree());
    if (!world) {
        forget_casts();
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
    in.filters.parent = exclude_parent ? parent_object() : nullptr;
    in.filters.collision_mask = collision_mask;
    in.filters.exceptions_version = exceptions_version_;
    in.filters.bodies = collide_with_bodies;
    in.filters.areas = collide_with_areas;
    in.filters.from_inside = hit_from_inside;
    const Rect2 reach = Rect2(in.from, {0, 0}).expand(in.to).grow(1);
    if (cast_valid_ && std::memcmp(&in, &cast_inputs_, sizeof in) == 0 &&
        world->unchanged_since(cast_stamp_, reach, collision_mask)) {
        // Still the answer now: the next look need only go back to here.
        cast_stamp_ = world->change_stamp();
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
    query.exclude_object = in.filters.parent;
    const bool clear = misses_in_clear_box(*world, in, query);
    const auto hit = clear ? std::nullopt : world->intersect_ray(query);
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

bool RayCast2D::misses_in_clear_box(PhysicsWorld2D& world, const CastInputs& in,
                                    const PhysicsWorld2D::RayQuery& query) {
    const Rect2 box = PhysicsWorld2D::ray_box(in.from, in.to);
    if (clear_valid_ && std::memcmp(&in.filters, &clear_filters_, sizeof in.filters) == 0 &&
        clear_box_.encloses(box)) {
        // Nothing the ray could meet was there, and nothing there has changed since.
        if (world.unchanged_since(clear_stamp_, clear_box_, in.filters.collision_mask)) {
            clear_stamp_ = world.change_stamp();
            return true;
        }
        clear_valid_ = false;
    } else if (crowded_valid_ && crowded_box_.encloses(box)) {
        // Still where the last look found something: cast, without looking again.
        return false;
    }
    const Rect2 around(box.position - CLEAR_REACH, box.size + CLEAR_REACH * 2);
    if (world.ray_obstacle_in(around, query)) {
        crowded_valid_ = true;
        crowded_box_ = around;
        return false;
    }
    clear_valid_ = true;
    clear_filters_ = in.filters;
    clear_box_ = around;
    clear_stamp_ = world.change_stamp();
    return true;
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
