#include "engine/render/canvas_item.h"

namespace engine {

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {}

void CanvasItem::set_visible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    visibility_changed.emit();
}

CanvasItem* CanvasItem::find_parent_item() const {
    Node* parent = get_parent();
    if (!parent) return nullptr;
    // Instance ids are never reused, so a freed parent's successor at the same address is
    // not mistaken for it.
    parent_item_of_ = parent->instance_id();
    parent_item_ = dynamic_cast<CanvasItem*>(parent);
    return parent_item_;
}

bool CanvasItem::is_visible_in_tree() const {
    for (const CanvasItem* item = this; item; item = item->parent_item()) {
        if (!item->visible_) return false;
    }
    return is_inside_tree();
}

void CanvasItem::set_z_index(int z) { z_index_ = z; }

int CanvasItem::effective_z_index() const {
    int z = z_index_;
    if (!z_as_relative_) return z;
    for (const CanvasItem* p = parent_item(); p; p = p->parent_item()) {
        z += p->z_index_;
        if (!p->z_as_relative_) break;
    }
    return z;
}

Transform2D CanvasItem::global_transform() const {
    const CanvasItem* parent = parent_item();
    if (!parent) return Transform2D();
    // Kept transforms below this item are worked out through the parent's.
    parent->transform_read_below_ = true;
    return parent->global_transform();
}

}  // namespace engine
