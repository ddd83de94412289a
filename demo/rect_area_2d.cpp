/*
 * Keeps an area's collision rectangle and its optional coloured fill in step with one stored size.
 * The setters look the children up by the names "CollisionShape2D" and "Fill", so renaming a child
 * would cut it off from later changes.
 */
#include "demo/rect_area_2d.h"

#include "engine/physics/collision_shape_2d.h"
#include "engine/render/polygon_2d.h"

namespace engine {

RectArea2D::RectArea2D(std::string name) : Area2D(std::move(name)) {
    create_child<CollisionShape2D>("CollisionShape2D", Shape2D::rectangle(size_));
    tree_entered.connect(nullptr, [this] {
        if (!group.empty()) add_to_group(group);
    });
}

void RectArea2D::set_size(Vec2 size) {
    size_ = size;
    if (auto* shape = get_node_or_null<CollisionShape2D>("CollisionShape2D")) shape->set_shape(Shape2D::rectangle(size));
    update_fill();
}

void RectArea2D::set_color(Color color) {
    color_ = color;
    update_fill();
}

void RectArea2D::update_fill() {
    auto* fill = get_node_or_null<Polygon2D>("Fill");
    if (color_.a <= 0) {
        // Hidden rather than removed, so a later visible colour reuses the same node.
        if (fill) fill->hide();
        return;
    }
    if (!fill) fill = create_child<Polygon2D>("Fill");
    // Corners lie around the area's origin: a 16 x 16 size gives -8 to 8 on both axes.
    const Vec2 h = size_ * 0.5f;
    fill->set_polygon({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
    fill->set_color(color_);
    fill->show();
}

}  // namespace engine
