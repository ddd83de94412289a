/*
 * Attaches a shape to the collision object that is its direct parent when it enters the tree and
 * detaches it on exit. In between, changes to the shape, its flags or its transform make the owner
 * rebuild its world shapes at the next synchronisation.
 */
#include "engine/physics/collision_shape_2d.h"

#include "engine/physics/collision_object_2d.h"

namespace engine {

CollisionShape2D::CollisionShape2D(std::string name, Shape2D shape)
    : Node2D(std::move(name)), shape_(std::move(shape)) {
    tree_entered.connect(nullptr, [this] {
        // Any other kind of parent gives null, so the shape stays unattached and its edits notify
        // nobody.
        owner_ = dynamic_cast<CollisionObject2D*>(get_parent());
        if (owner_) owner_->add_shape_owner(this);
    });
    tree_exiting.connect(nullptr, [this] {
        if (owner_) owner_->remove_shape_owner(this);
        owner_ = nullptr;
    });
}

void CollisionShape2D::set_shape(Shape2D shape) {
    shape_ = std::move(shape);
    notify_owner();
}

void CollisionShape2D::set_disabled(bool disabled) {
    if (disabled_ == disabled) return;
    disabled_ = disabled;
    notify_owner();
}

void CollisionShape2D::set_one_way_collision(bool one_way) {
    if (one_way_ == one_way) return;
    one_way_ = one_way;
    notify_owner();
}

void CollisionShape2D::_transform_changed() { notify_owner(); }

void CollisionShape2D::notify_owner() {
    if (owner_) owner_->shapes_changed();
}

}  // namespace engine
