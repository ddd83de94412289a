/*
 * Draws a filled polygon in one colour or with a vertical gradient, whose ends set_polygon
 * measures once for every later draw.
 */
#include "engine/render/polygon_2d.h"

#include <algorithm>

#include "engine/render/draw_context.h"

namespace engine {

Polygon2D::Polygon2D(std::string name) : Node2D(std::move(name)) {}

void Polygon2D::set_polygon(std::vector<Vec2> points) {
    polygon_ = std::move(points);
    top_ = bottom_ = 0;
    // For an empty list minmax_element returns end iterators, which must not be dereferenced.
    if (polygon_.empty()) return;
    const auto [lo, hi] = std::minmax_element(polygon_.begin(), polygon_.end(),
                                              [](Vec2 a, Vec2 b) { return a.y < b.y; });
    top_ = lo->y;
    bottom_ = hi->y;
}

void Polygon2D::set_vertical_gradient(Color top, Color bottom) {
    gradient_ = true;
    gradient_top_ = top;
    gradient_bottom_ = bottom;
}

void Polygon2D::_draw(DrawContext& context) {
    if (polygon_.size() < 3) return;
    const std::vector<Vec2>* points = &polygon_;
    // The moved points go into a member, so its storage is reused between draws and polygon_ stays
    // unmoved.
    if (offset_ != Vec2()) {
        placed_ = polygon_;
        for (Vec2& p : placed_) p += offset_;
        points = &placed_;
    }
    if (!gradient_) {
        context.draw_polygon(*points, color_);
        return;
    }
    // The ends take offset_ as well, since top_ and bottom_ come from the unmoved points.
    context.draw_polygon_gradient(*points, Vec2(0, top_) + offset_, gradient_top_ * color_,
                                  Vec2(0, bottom_) + offset_, gradient_bottom_ * color_);
}

}  // namespace engine
