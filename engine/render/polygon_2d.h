#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/render/node2d.h"

namespace engine {

// A filled polygon (water bodies, light shafts), in local pixels plus `offset`: one colour, or
// a vertical gradient from the polygon's top to its bottom, multiplied by `color`. Fewer than
// three points draw nothing. Set show_behind_parent to draw it behind the node it fills.
class Polygon2D : public Node2D {
public:
    explicit Polygon2D(std::string name = "Polygon2D");

    const std::vector<Vec2>& polygon() const { return polygon_; }
    void set_polygon(std::vector<Vec2> points);
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) { offset_ = offset; }

    // The gradient: `top` at the highest point of the polygon, `bottom` at the lowest.
    void set_vertical_gradient(Color top, Color bottom);
    void clear_gradient() { gradient_ = false; }
    bool has_gradient() const { return gradient_; }
    Color gradient_top() const { return gradient_top_; }
    Color gradient_bottom() const { return gradient_bottom_; }

protected:
    void _draw(DrawContext& context) override;

private:
    std::vector<Vec2> polygon_;
    // The polygon moved by `offset`, kept for drawing.
    std::vector<Vec2> placed_;
    real_t top_ = 0;
    real_t bottom_ = 0;
    Color color_ = Color::WHITE;
    Vec2 offset_;
    bool gradient_ = false;
    Color gradient_top_ = Color::WHITE;
    Color gradient_bottom_ = Color::WHITE;
};

}  // namespace engine
