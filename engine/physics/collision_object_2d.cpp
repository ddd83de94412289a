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
    tree_entered.connect(nullptr, [this] {
        world_ = PhysicsWorld2D::of(get_tree());
        if (world_ && effective_process_mode() != ProcessMode::DISABLED) world_->add_object(this);
    });
    tree_exiting.connect(nullptr, [this] {
        if (world_) world_->remove_object(this);
        world_ = nullptr;
    });
}

CollisionObject2D::~CollisionObject2D() {
    if (world_) world_->remove_object(this, false);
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
    return valid_layer_number(layer_number) && (collision_layer_ >> (layer_number - 1)) & 1u;
}

void CollisionObject2D::set_collision_layer_value(int layer_number, bool value) {
    if (valid_layer_number(layer_number)) {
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

void CollisionObject2D::_disabled_changed(bool disabled) {
    if (!world_) return;
    if (disabled) {
        world_->disable_object(this);
    } else {
        world_->add_object(this);
    }
}

void CollisionObject2D::add_shape_owner(CollisionShape2D* shape) {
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
        synced_ = false;
    }
    if (synced_ && xform == synced_xform_) return false;
    // A move that neither turns nor scales keeps the shapes' radii and one-way directions.
    auto same_bits = [](Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; };
    const bool moved_only = synced_ && same_bits(xform.x, synced_xform_.x) && same_bits(xform.y, synced_xform_.y);
    synced_xform_ = xform;
    synced_ = true;
    bool first = true;
    for (WorldShape& ws : world_shapes_) {
        if (moved_only) {
            for (int i = 0; i < ws.local.count; ++i) {
                ws.proxy.points[static_cast<size_t>(i)] = xform.xform(ws.local.points[static_cast<size_t>(i)]);
            }
        } else {
            ws.proxy = ws.local.transformed(xform);
            ws.one_way_direction = xform.basis_xform(ws.one_way_local).normalized();
        }
        ws.box = proxy_box(ws.proxy);
        // A box's bounds are the same figures aabb() would work out again.
        ws.aabb = ws.box.is_box ? ws.box.box : ws.proxy.aabb();
        const Rect2 box = ws.aabb;
        world_aabb_ = first ? box : world_aabb_.merge(box);
        first = false;
    }
    if (first) world_aabb_ = Rect2(xform.origin, {0, 0});
    return true;
}

}  // namespace engine
