#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/render/node2d.h"

namespace engine {

// A filled polygon in one colour (water surfaces, light shafts), in local pixels plus
// `offset`. Fewer than three points draw nothing.
class Polygon2D : public Node2D {
public:
    explicit Polygon2D(std::string name = "Polygon2D");

    const std::vector<Vec2>& polygon() const { return polygon_; }
    void set_polygon(std::vector<Vec2> points) { polygon_ = std::move(points); }
    Color color() const { return color_; }
    void set_color(Color color) { color_ = color; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) { offset_ = offset; }

protected:
    void _draw(DrawContext& context) override;

private:
    std::vector<Vec2> polygon_;
    Color color_ = Color::WHITE;
    Vec2 offset_;
};

}  // namespace engine
