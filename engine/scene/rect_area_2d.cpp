/*
 * Keeps an area's rectangle and its collision child in step: the child gets its shape at
 * construction and a new one on each size change.
 */
#include "engine/scene/rect_area_2d.h"

#include "engine/physics/collision_shape_2d.h"

namespace engine {

RectArea2D::RectArea2D(std::string name) : Area2D(std::move(name)) {
    create_child<CollisionShape2D>("CollisionShape2D", Shape2D::rectangle(size_));
    // The group is read on entering the tree, so it can still be set after construction.
    tree_entered.connect(nullptr, [this] {
        if (!group.empty()) add_to_group(group);
    });
}

void RectArea2D::set_size(Vec2 size) {
    size_ = size;
    if (auto* shape = get_node_or_null<CollisionShape2D>("CollisionShape2D")) shape->set_shape(Shape2D::rectangle(size));
}

}  // namespace engine
