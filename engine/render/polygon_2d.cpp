#include "engine/render/polygon_2d.h"

#include "engine/render/draw_context.h"

namespace engine {

Polygon2D::Polygon2D(std::string name) : Node2D(std::move(name)) {}

void Polygon2D::_draw(DrawContext& context) {
    if (polygon_.size() < 3) return;
    if (offset_ == Vec2()) {
        context.draw_polygon(polygon_, color_);
        return;
    }
    std::vector<Vec2> moved = polygon_;
    for (Vec2& p : moved) p += offset_;
    context.draw_polygon(moved, color_);
}

}  // namespace engine
