/*
 * Casts a ray through the physics world while avoiding repeated work at two levels. Each update
 * packs everything the answer depends on into one record; if that record matches the last one and
 * the world reports no change near the ray, the old result stands. Otherwise the list of nearby
 * obstacles is reused or gathered again, and the ray is tested against that list alone. Both
 * levels rely on change stamps from the world, so they are dropped when the node leaves the tree.
 */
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
    kept_valid_ = false;
    kept_.clear();
}

void RayCast2D::set_enabled(bool enabled) {
    enabled_ = enabled;
    set_physics_process(enabled);
}

void RayCast2D::_physics_process(double) {
    if (enabled_) force_raycast_update();
}

void RayCast2D::force_raycast_update() {
    PhysicsWorld2D* world = PhysicsWorld2D::of(get_tree());
    // Without a world there is nothing to hit, so the result becomes a miss and no stamp survives
    // to be compared with another world's.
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
    // A parent that is not a collision object also gives null here, so nothing is excluded for it.
    in.filters.parent = exclude_parent ? parent_object() : nullptr;
    in.filters.collision_mask = collision_mask;
    // The version stands in for the exception list, which keeps the record a flat block of bytes
    // that memcmp can compare.
    in.filters.exceptions_version = exceptions_version_;
    in.filters.bodies = collide_with_bodies;
    in.filters.areas = collide_with_areas;
    in.filters.from_inside = hit_from_inside;
    // Starting from an empty rectangle and expanding it also handles targets to the left or above.
    // The margin keeps a vertical or horizontal ray from giving a box without area.
    const Rect2 reach = Rect2(in.from, {0, 0}).expand(in.to).grow(1);
    if (cast_valid_ && std::memcmp(&in, &cast_inputs_, sizeof in) == 0 &&
        world->unchanged_since(cast_stamp_, reach, collision_mask)) {
        // Still the answer now: the next look need only go back to here.
        cast_stamp_ = world->change_stamp();
        return;
    }
    // Cleared before the cast so that a miss can simply return. The hit point is not cleared, so
    // it means something only while is_colliding() holds.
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
    for (const WeakRef<CollisionObject2D>& excepted : exceptions_) {
        if (CollisionObject2D* object = excepted.get()) query.exclude.push_back(object);
    }
    query.exclude_object = in.filters.parent;
    // Must run before cast_inputs_ is overwritten below: it reads the previous origin from there
    // to tell which way the ray moves.
    keep_obstacles_around(*world, in, query);
    // In a box holding nothing the ray could meet it misses without a cast.
    const auto hit = kept_.empty() ? std::nullopt : world->intersect_ray_among(query, kept_, hit_surface_);
    cast_valid_ = true;
    cast_inputs_ = in;
    cast_stamp_ = world->change_stamp();
    if (!hit) return;
    colliding_ = true;
    collider_ = hit->collider;
    shape_ = hit->shape;
    point_ = hit->position;
    hit_from_ = in.from;
    hit_to_ = in.to;
    // Only marks the normal as stale; get_collision_normal() computes it from the stored ray and
    // surface, then reuses it until the next hit.
    normal_known_ = false;
}

Vec2 RayCast2D::get_collision_normal() const {
    if (!normal_known_) {
        normal_ = PhysicsWorld2D::ray_hit_normal(hit_from_, hit_to_, hit_surface_);
        normal_known_ = true;
    }
    return normal_;
}

void RayCast2D::keep_obstacles_around(PhysicsWorld2D& world, const CastInputs& in,
                                      const PhysicsWorld2D::RayQuery& query) {
    const Rect2 box = PhysicsWorld2D::ray_box(in.from, in.to);
    if (kept_valid_ && std::memcmp(&in.filters, &kept_filters_, sizeof in.filters) == 0 &&
        kept_box_.encloses(box) && world.unchanged_since(kept_stamp_, kept_box_, in.filters.collision_mask)) {
        // Still all the ray could meet there: the next look need only go back to here.
        kept_stamp_ = world.change_stamp();
        return;
    }
    // For a ray box at (100, 50) sized 0 x 20, this gives (92, 49) sized 16 x 22.
    kept_box_ = Rect2(box.position - KEPT_REACH, box.size + KEPT_REACH * 2);
    if (cast_valid_) {
        // Stretched the way the ray went since its last cast (a walker's, a jumper's), for the
        // steps to come.
        const Vec2 went = (in.from - cast_inputs_.from) * KEPT_AHEAD_STEPS;
        const Vec2 ahead{std::clamp(went.x, -KEPT_AHEAD_MAX, KEPT_AHEAD_MAX),
                         std::clamp(went.y, -KEPT_AHEAD_MAX, KEPT_AHEAD_MAX)};
        // Merging keeps the original box and adds the shifted one. A ray that moved 0.5 px right
        // gets a shift of 4, so an x range of 92 to 108 becomes 92 to 112.
        kept_box_ = kept_box_.merge(Rect2(kept_box_.position + ahead, kept_box_.size));
    }
    world.ray_obstacles_in(kept_box_, query, kept_);
    kept_valid_ = true;
    kept_filters_ = in.filters;
    kept_stamp_ = world.change_stamp();
}

const CollisionObject2D* RayCast2D::parent_object() const {
    const Node* parent = get_parent();
    if (!parent) return nullptr;
    // Comparing ids rather than pointers means a new parent at a freed parent's address is not
    // mistaken for the old one.
    if (parent->instance_id() != parent_object_of_) {
        parent_object_of_ = parent->instance_id();
        parent_object_ = dynamic_cast<const CollisionObject2D*>(parent);
    }
    return parent_object_;
}

void RayCast2D::add_exception(const CollisionObject2D* object) {
    if (!object) return;
    std::erase_if(exceptions_, [](const WeakRef<CollisionObject2D>& e) { return !e; });
    const auto same = [object](const WeakRef<CollisionObject2D>& e) { return e.get() == object; };
    if (std::find_if(exceptions_.begin(), exceptions_.end(), same) != exceptions_.end()) return;
    // Held weakly: only ever compared, never changed through.
    exceptions_.emplace_back(const_cast<CollisionObject2D*>(object));
    ++exceptions_version_;
}

void RayCast2D::remove_exception(const CollisionObject2D* object) {
    const auto same_or_gone = [object](const WeakRef<CollisionObject2D>& e) { return !e || e.get() == object; };
    if (std::erase_if(exceptions_, same_or_gone) > 0) ++exceptions_version_;
}

void RayCast2D::clear_exceptions() {
    exceptions_.clear();
    ++exceptions_version_;
}

bool RayCast2D::get_collision_mask_value(int layer_number) const {
    // Layers count from 1, so layer 3 tests bit 2. The validity test comes first, so the shift
    // never runs for an invalid number.
    return CollisionObject2D::valid_layer_number(layer_number) && (collision_mask >> (layer_number - 1)) & 1u;
}

void RayCast2D::set_collision_mask_value(int layer_number, bool value) {
    if (CollisionObject2D::valid_layer_number(layer_number)) {
        collision_mask = CollisionObject2D::with_layer_bit(collision_mask, layer_number, value);
    }
}

}  // namespace engine
