/*
 * Keeps a collision object registered with the physics world of its tree and turns its enabled
 * child shapes into world-space proxies with one combined bounding box. Setters, moves and shape
 * edits record their change and notify the world while world_ is set, but compute no geometry.
 * That waits for sync_shapes, which works in two stages: edited shapes are first rebuilt in local
 * space, then the object's transform turns and moves them.
 */
#include "engine/physics/collision_object_2d.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {

bool CollisionObject2D::valid_layer_number(int layer_number) {
    if (layer_number >= 1 && layer_number <= 32) return true;
    warning("collision layer number {} is outside 1..32", layer_number);
    return false;
}

CollisionObject2D::CollisionObject2D(std::string name, CollisionObjectKind kind)
    : Node2D(std::move(name)), kind_(kind) {
    hears_parent_moves_ = true;
    tree_entered.connect(nullptr, [this] {
        world_ = PhysicsWorld2D::of(get_tree());
        // world_ is set even for a disabled object, which is merely not added; _disabled_changed
        // needs the pointer to add it later.
        if (world_ && effective_process_mode() != ProcessMode::DISABLED) world_->add_object(this);
    });
    tree_exiting.connect(nullptr, [this] {
        if (world_) world_->remove_object(this);
        // With world_ null, later setter calls only store their values and the destructor does not
        // remove the object a second time.
        world_ = nullptr;
    });
}

CollisionObject2D::~CollisionObject2D() {
    if (world_) world_->remove_object(this, false);
    // Shapes hold a raw pointer back to this object, so one that outlives it must not keep calling
    // into freed memory.
    for (CollisionShape2D* shape : shape_owners_) shape->owner_ = nullptr;
}

void CollisionObject2D::set_collision_layer(uint32_t layer) {
    if (collision_layer_ == layer) return;
    collision_layer_ = layer;
    if (world_) world_->object_changed(this);
}

void CollisionObject2D::set_collision_mask(uint32_t mask) {
    if (collision_mask_ == mask) return;
    collision_mask_ = mask;
    if (world_) world_->object_changed(this);
}

bool CollisionObject2D::get_collision_layer_value(int layer_number) const {
    // The range check must come first, since shifting a 32-bit value by a negative count or by 32
    // is undefined. Layer 3 shifts by 2, so bits 0b100 give true.
    return valid_layer_number(layer_number) && (collision_layer_ >> (layer_number - 1)) & 1u;
}

void CollisionObject2D::set_collision_layer_value(int layer_number, bool value) {
    if (valid_layer_number(layer_number)) {
        // with_layer_bit does no range check of its own. Setting layer 3 on bits 1 gives 1 | 4 =
        // 5; setting it again changes nothing and notifies nobody.
        set_collision_layer(with_layer_bit(collision_layer_, layer_number, value));
    }
}

bool CollisionObject2D::get_collision_mask_value(int layer_number) const {
    return valid_layer_number(layer_number) && (collision_mask_ >> (layer_number - 1)) & 1u;
}

void CollisionObject2D::set_collision_mask_value(int layer_number, bool value) {
    if (valid_layer_number(layer_number)) {
        set_collision_mask(with_layer_bit(collision_mask_, layer_number, value));
    }
}

void CollisionObject2D::_transform_changed() {
    if (world_) world_->mark_dirty(this);
}

void CollisionObject2D::_parent_moved() {
    if (world_) world_->parent_moved(this);
}

void CollisionObject2D::_disabled_changed(bool disabled) {
    if (!world_) return;
    if (disabled) {
        world_->disable_object(this);
    } else {
        world_->add_object(this);
    }
}

void CollisionObject2D::add_shape_owner(CollisionShape2D* shape) {
    // A shape listed twice would produce its world shapes twice.
    if (std::find(shape_owners_.begin(), shape_owners_.end(), shape) == shape_owners_.end()) {
        shape_owners_.push_back(shape);
    }
    shapes_changed();
}

void CollisionObject2D::remove_shape_owner(CollisionShape2D* shape) {
    std::erase(shape_owners_, shape);
    shapes_changed();
}

void CollisionObject2D::shapes_changed() {
    // Set even without a world, so edits made outside the tree are picked up by the next
    // sync_shapes.
    local_dirty_ = true;
    if (world_) world_->object_changed(this);
}

bool CollisionObject2D::sync_shapes(const Transform2D& xform) {
    if (local_dirty_) {
        // Shapes in the order of their nodes among the children, so indices are stable.
        std::sort(shape_owners_.begin(), shape_owners_.end(),
                  [](const CollisionShape2D* a, const CollisionShape2D* b) {
                      return a->get_index() < b->get_index();
                  });
        world_shapes_.clear();
        for (CollisionShape2D* owner : shape_owners_) {
            if (owner->disabled()) continue;
            const Transform2D local = owner->transform();
            // A concave polygon adds one world shape per convex piece.
            for (const ConvexProxy& part : owner->shape().parts()) {
                WorldShape ws;
                ws.local = part.transformed(local);
                ws.one_way = owner->one_way_collision();
                ws.one_way_local = local.basis_xform({0, -1}).normalized();
                ws.owner = owner;
                world_shapes_.push_back(ws);
            }
        }
        local_dirty_ = false;
        // The rebuilt entries have no turned points yet. Clearing this prevents the early return
        // on an unchanged transform and forces a full turn instead of a mere move.
        synced_ = false;
    }
    if (synced_ && xform == synced_xform_) return false;
    // A move that neither turns nor scales keeps the shapes' turned points, radii and one-way
    // directions.
    auto same_bits = [](Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; };
    const bool moved_only = synced_ && same_bits(xform.x, synced_xform_.x) && same_bits(xform.y, synced_xform_.y);
    synced_xform_ = xform;
    synced_ = true;
    // The first shape replaces the previous bounding box rather than merging with it, or the box
    // would keep covering places the object has left. With no enabled shape it shrinks to an empty
    // box at the origin.
    bool first = true;
    for (WorldShape& ws : world_shapes_) {
        if (!moved_only) ws.turn(xform);
        ws.move_to(xform.origin);
        world_aabb_ = first ? ws.aabb : world_aabb_.merge(ws.aabb);
        first = false;
    }
    if (first) world_aabb_ = Rect2(xform.origin, {0, 0});
    return true;
}

void CollisionObject2D::WorldShape::turn(const Transform2D& xform) {
    turned = local.turned(xform);
    one_way_direction = xform.basis_xform(one_way_local).normalized();
    turned_axis_aligned = axis_aligned(turned);
    // Without points there are no bounds to take; move_to handles the empty proxy itself.
    if (turned.count == 0) return;
    // The same comparisons in the same order as ConvexProxy::aabb() and proxy_box().
    turned_lo = turned_hi = turned.points[0];
    for (int i = 1; i < turned.count; ++i) {
        const Vec2 p = turned.points[static_cast<size_t>(i)];
        turned_lo = {std::min(turned_lo.x, p.x), std::min(turned_lo.y, p.y)};
        turned_hi = {std::max(turned_hi.x, p.x), std::max(turned_hi.y, p.y)};
    }
}

// Inline: sync_shapes, above, calls it for every shape of every moved object.
inline void CollisionObject2D::WorldShape::move_to(Vec2 origin) {
    turned.translated_into(origin, proxy);
    if (proxy.count == 0) {
        box = {};
        aabb = {};
        return;
    }
    // Rounding never changes the order of two values moved by the same amount, so the moved
    // bounds are the bounds of the moved points. Sides along an axis stay so when moved; others
    // may become so when the origin's rounding swallows a tiny slant, hence the second look.
    const Vec2 lo = turned_lo + origin;
    const Vec2 hi = turned_hi + origin;
    box.is_box = turned_axis_aligned || axis_aligned(proxy);
    if (box.is_box) {
        box.box = {lo, hi - lo};
        aabb = box.box;
    } else {
        box.box = {};
        const Vec2 r{proxy.radius, proxy.radius};
        // The bounds cover only the core points, so the radius is added on each side. Points
        // (0,-5) and (0,5) with radius 3 at origin (10,10) give lo (10,5) and hi (10,15), hence a
        // box at (7,2) of size (6,16).
        aabb = {lo - r, hi - lo + r * 2};
    }
}

}  // namespace engine
