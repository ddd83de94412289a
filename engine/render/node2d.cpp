#include "engine/render/node2d.h"

#include <array>
#include <cstdint>
#include <typeinfo>

namespace engine {

namespace {

// `node` as a Node2D, or null. Moves ask this of every child, so the answer is kept per
// dynamic type (by the address of its type_info, one place per address) instead of casting
// each time; a room of many enemy kinds, each with its states, has well over a hundred types.
Node2D* as_node2d(Node* node) {
    struct Known {
        const std::type_info* type = nullptr;
        bool node2d = false;
    };
    thread_local std::array<Known, 256> known{};
    const std::type_info* type = &typeid(*node);
    const auto address = reinterpret_cast<uintptr_t>(type);
    Known& k = known[((address >> 4) ^ (address >> 12)) % known.size()];
    if (k.type == type) return k.node2d ? static_cast<Node2D*>(node) : nullptr;
    Node2D* cast = dynamic_cast<Node2D*>(node);
    k = {type, cast != nullptr};
    return cast;
}

}  // namespace

Node2D::Node2D(std::string name) : CanvasItem(std::move(name)) {
    // A node that moves under a new parent must recompute its global transform.
    tree_entered.connect(nullptr, [this] { mark_global_dirty(); });
}

void Node2D::set_position(Vec2 position) {
    if (position_ == position) return;
    position_ = position;
    mark_global_dirty();
    _transform_changed();
}

void Node2D::set_rotation(real_t radians) {
    if (rotation_ == radians) return;
    rotation_ = radians;
    mark_global_dirty();
    _transform_changed();
}

void Node2D::set_scale(Vec2 scale) {
    if (scale_ == scale) return;
    scale_ = scale;
    mark_global_dirty();
    _transform_changed();
}

Transform2D Node2D::transform() const { return Transform2D::from_parts(rotation_, scale_, position_); }

Transform2D Node2D::global_transform() const {
    if (global_dirty_) {
        const CanvasItem* parent = parent_item();
        global_ = parent ? parent->global_transform() * transform() : transform();
        global_dirty_ = false;
    }
    return global_;
}

void Node2D::set_global_position(Vec2 position) {
    const CanvasItem* parent = parent_item();
    set_position(parent ? parent->global_transform().xform_inv(position) : position);
}

void Node2D::mark_global_dirty() {
    if (!global_dirty_) ++global_version_;
    global_dirty_ = true;
    mark_children_dirty(*this);
}

void Node2D::mark_children_dirty(Node& node) {
    // Descendants of a dirty node are dirty too, so a dirty node stops the walk. Called on
    // every move: no allocation, and a leaf costs one check.
    const size_t count = static_cast<size_t>(node.get_child_count());
    for (size_t i = 0; i < count; ++i) {
        Node* child = node.child_at(i);
        if (auto* n2d = as_node2d(child)) {
            if (n2d->global_dirty_) continue;
            n2d->global_dirty_ = true;
            ++n2d->global_version_;
        }
        if (child->get_child_count() > 0) mark_children_dirty(*child);
    }
}

}  // namespace engine
