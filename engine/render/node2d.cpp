#include "engine/render/node2d.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <utility>

namespace engine {

namespace {

enum class ItemKind : uint8_t { PLAIN_NODE, CANVAS_ITEM, NODE2D };

// What `node` is among plain nodes, canvas items and Node2Ds. Moves ask this of every child
// they mark, so the answer is kept per dynamic type (by the address of its type_info) instead of
// casting each time; a room of many enemy kinds, each with its states,
// has well over a hundred types.
ItemKind kind_of(Node* node) {
    struct Known {
        const std::type_info* type = nullptr;
        ItemKind kind = ItemKind::PLAIN_NODE;
    };
    // Two ways per set, the newest first, so that two busy types meeting in one set both stay;
    // the set comes from a multiplicative hash of the address, whose high bits mix all of it.
    thread_local std::array<std::array<Known, 2>, 256> known{};
    const std::type_info* type = &typeid(*node);
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type));
    auto& set = known[(address * 0x9E3779B97F4A7C15ull) >> 56];
    if (set[0].type == type) return set[0].kind;
    if (set[1].type != type) {
        const ItemKind kind = dynamic_cast<Node2D*>(node)       ? ItemKind::NODE2D
                              : dynamic_cast<CanvasItem*>(node) ? ItemKind::CANVAS_ITEM
                                                                : ItemKind::PLAIN_NODE;
        set[1] = {type, kind};
    }
    std::swap(set[0], set[1]);
    return set[0].kind;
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
    turned_basis_known_ = false;
    mark_global_dirty();
    _transform_changed();
}

void Node2D::set_scale(Vec2 scale) {
    if (scale_ == scale) return;
    scale_ = scale;
    turned_basis_known_ = false;
    mark_global_dirty();
    _transform_changed();
}

Transform2D Node2D::transform() const {
    if (rotation_ == 0) return Transform2D::from_parts(rotation_, scale_, position_);
    // A turned node (a shot flying left) keeps its basis: its sine and cosine are worked out
    // once per turn or scaling, not on every move.
    if (!turned_basis_known_) {
        const Transform2D turned = Transform2D::from_rotated_parts(rotation_, scale_, Vec2());
        turned_x_ = turned.x;
        turned_y_ = turned.y;
        turned_basis_known_ = true;
    }
    return {turned_x_, turned_y_, position_};
}

Transform2D Node2D::compute_global_transform() const {
    const CanvasItem* parent = parent_item();
    if (parent) parent->transform_read_below_ = true;
    global_ = parent ? parent->global_transform() * transform() : transform();
    global_dirty_ = false;
    return global_;
}

void Node2D::set_global_position(Vec2 position) {
    const CanvasItem* parent = parent_item();
    set_position(parent ? parent->global_transform().xform_inv(position) : position);
}

void Node2D::mark_global_dirty() {
    if (!global_dirty_) {
        global_dirty_ = true;
        ++global_version_;
    }
    if (transform_read_below_) mark_children_dirty(*this);
}

void Node2D::mark_children_dirty(CanvasItem& item) {
    // A kept transform below is always one worked out after everything above it, so a dirty
    // node has no clean Node2D below it and stops the walk; an item nothing below read from
    // holds none either. Plain nodes are skipped with what they hold: a canvas item under a
    // plain node is placed from the world origin, never from this item. Called on every move:
    // no allocation, and a leaf costs one check.
    item.transform_read_below_ = false;
    const size_t count = static_cast<size_t>(item.get_child_count());
    for (size_t i = 0; i < count; ++i) {
        Node* child = item.child_at(i);
        const ItemKind kind = kind_of(child);
        if (kind == ItemKind::PLAIN_NODE) continue;
        if (kind == ItemKind::NODE2D) {
            auto* n2d = static_cast<Node2D*>(child);
            if (n2d->global_dirty_) continue;
            n2d->global_dirty_ = true;
            ++n2d->global_version_;
            if (n2d->hears_parent_moves_) n2d->_parent_moved();
        }
        auto* below = static_cast<CanvasItem*>(child);
        if (below->transform_read_below_) mark_children_dirty(*below);
    }
}

}  // namespace engine
